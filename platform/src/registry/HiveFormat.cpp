/*
 * Turns a tree of registry nodes into text and back. Writing walks the tree from the root and
 * appends each key's record, its values and then its subkeys to one string; reading takes the text
 * line by line, hands each line to a LineReader and chooses the parser by the first word. A key
 * line sets the node that the value lines after it fill, so the order of lines matters. Both
 * directions share the escape and type tables, so a changed entry alters what is written and what
 * is accepted together. A failed read leaves the partly built tree in the root, which the caller
 * must drop.
 */
#include "registry/HiveFormat.h"

#include "platform/registry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace platform {

namespace {

// Read compares the whole first line with this, so changing it makes files already written
// unreadable.
constexpr std::string_view kHeader = "corvane-hive 1";
constexpr std::string_view kKeyTag = "key";
constexpr std::string_view kValueTag = "value";
constexpr std::string_view kEndTag = "end";
constexpr char kHexDigits[] = "0123456789abcdef";

// Bytes written as a backslash and a letter; other control bytes as \xHH.
struct Escape {
  char byte;
  char letter;
};
// Writing searches by byte and reading by letter, so both columns must stay free of duplicates. No
// entry may use the letter x: Quoted tries this table before it looks for \x.
constexpr Escape kEscapes[] = {{'\\', '\\'}, {'"', '"'}, {'\0', '0'}, {'\t', 't'}, {'\n', 'n'}};

struct TypeName {
  DWORD type;
  std::string_view name;
};
constexpr std::array<TypeName, 6> kTypeNames = {{{REG_NONE, "none"},
                                                 {REG_SZ, "sz"},
                                                 {REG_EXPAND_SZ, "expand_sz"},
                                                 {REG_BINARY, "binary"},
                                                 {REG_DWORD, "dword"},
                                                 {REG_MULTI_SZ, "multi_sz"}}};

// These types are written as quoted text whatever their bytes are, so text without a terminating
// zero also comes back unchanged.
bool IsTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

void AppendQuoted(std::string& out, std::string_view bytes) {
  out += '"';
  for (char c : bytes) {
    // Compared unsigned, because where char is signed the bytes from 0x80 up would be negative and
    // pass for control bytes.
    auto byte = static_cast<unsigned char>(c);
    const Escape* escape =
        std::find_if(std::begin(kEscapes), std::end(kEscapes), [c](Escape e) { return e.byte == c; });
    if (escape != std::end(kEscapes)) {
      out += '\\';
      out += escape->letter;
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      // High half first: byte 0x1B becomes \x1b.
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendData(std::string& out, const RegistryValue& value) {
  const std::vector<BYTE>& data = value.data;
  // Empty data of every type is written as "", since an empty hexadecimal field would be refused
  // by ParseData.
  if (IsTextType(value.type) || data.empty()) {
    AppendQuoted(out, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  } else if (value.type == REG_DWORD && data.size() == sizeof(DWORD)) {
    // The bytes 03 00 00 00 give #3. The last byte is widened first, as shifting 0x80 or more by
    // 24 would overflow an int. A REG_DWORD that isn't four bytes long goes out as hexadecimal
    // instead and keeps its length.
    DWORD number = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24);
    out += '#';
    out += std::to_string(number);
  } else {
    for (BYTE byte : data) {
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    }
  }
}

void AppendType(std::string& out, DWORD type) {
  for (const TypeName& entry : kTypeNames) {
    if (entry.type == type) {
      out += entry.name;
      return;
    }
  }
  out += std::to_string(type);
}

// Recursion shares one path: each level pushes the child's name and pops it again, so on return
// the path is as the caller left it. With the path empty, the root's record is the tag alone.
void WriteKey(std::string& out, const RegistryNode& node, RegistryPath& path) {
  out += kKeyTag;
  for (const std::string& name : path) {
    out += ' ';
    AppendQuoted(out, name);
  }
  out += '\n';
  for (const RegistryValue& value : node.values()) {
    out += kValueTag;
    out += ' ';
    AppendQuoted(out, value.name);
    out += ' ';
    AppendType(out, value.type);
    out += ' ';
    AppendData(out, value);
    out += '\n';
  }
  for (const auto& [name, child] : node.subkeys()) {
    path.push_back(child->name());
    WriteKey(out, *child, path);
    path.pop_back();
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the fields of one line, keeping track of where it is.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  bool AtEnd() const { return pos_ == line_.size(); }

  // Fields after the first are preceded by exactly one blank.
  bool SkipSeparator() {
    if (pos_ >= line_.size() || line_[pos_] != ' ') return false;
    ++pos_;
    return true;
  }

  // Gives an empty word at a blank or at the end of the line. The result points into the line and
  // is valid only as long as the text is.
  std::string_view Word() {
    size_t start = pos_;
    while (pos_ < line_.size() && line_[pos_] != ' ') ++pos_;
    return line_.substr(start, pos_ - start);
  }

  bool NextIsQuote() const { return pos_ < line_.size() && line_[pos_] == '"'; }

  // On success the position is just past the closing quote. What follows it is left for the caller
  // to check.
  bool Quoted(std::string& out, std::string& error) {
    out.clear();
    if (!NextIsQuote()) return Fail(error, "quoted text expected");
    ++pos_;
    while (pos_ < line_.size()) {
      char c = line_[pos_++];
      auto byte = static_cast<unsigned char>(c);
      // An escaped quote doesn't end the text, since the escape handling below consumes its letter
      // along with the backslash.
      if (c == '"') return true;
      if (byte < 0x20 || byte == 0x7F) return Fail(error, "control byte in quoted text");
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character of the line counts as unterminated text.
      if (pos_ >= line_.size()) break;
      char letter = line_[pos_++];
      const Escape* escape =
          std::find_if(std::begin(kEscapes), std::end(kEscapes), [letter](Escape e) { return e.letter == letter; });
      if (escape != std::end(kEscapes)) {
        out += escape->byte;
        continue;
      }
      if (letter != 'x') return Fail(error, "unknown escape");
      // Both digits must lie within the line before either is read. For \x1b, high is 1 and low is
      // 11, giving 27. A bad high digit forces low to -1, so the single test below covers both.
      int high = pos_ + 1 < line_.size() ? HexValue(line_[pos_]) : -1;
      int low = high >= 0 ? HexValue(line_[pos_ + 1]) : -1;
      if (low < 0) return Fail(error, "bad \\x escape");
      out += static_cast<char>(high * 16 + low);
      pos_ += 2;
    }
    return Fail(error, "unterminated quoted text");
  }

 private:
  static bool Fail(std::string& error, const char* what) {
    error = what;
    return false;
  }

  std::string_view line_;
  size_t pos_ = 0;
};

bool ParseType(std::string_view word, DWORD& type) {
  for (const TypeName& entry : kTypeNames) {
    if (entry.name == word) {
      type = entry.type;
      return true;
    }
  }
  // The number must fill the whole word and fit a DWORD: 12a and 4294967296 are both refused.
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), type);
  return !word.empty() && ec == std::errc() && end == word.data() + word.size();
}

// The first character of the field chooses the form, not the value's type, so any type may come in
// any of the three forms.
bool ParseData(LineReader& reader, std::vector<BYTE>& data, std::string& error) {
  if (reader.NextIsQuote()) {
    std::string bytes;
    if (!reader.Quoted(bytes, error)) return false;
    data.assign(bytes.begin(), bytes.end());
    return true;
  }
  std::string_view word = reader.Word();
  if (!word.empty() && word[0] == '#') {
    DWORD number = 0;
    auto [end, ec] = std::from_chars(word.data() + 1, word.data() + word.size(), number);
    // Refuses a lone #, trailing characters and numbers too large for 32 bits.
    if (word.size() == 1 || ec != std::errc() || end != word.data() + word.size()) {
      error = "bad number";
      return false;
    }
    // Lowest byte first: #258 becomes 02 01 00 00.
    data = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8), static_cast<BYTE>(number >> 16),
            static_cast<BYTE>(number >> 24)};
    return true;
  }
  if (word.empty() || word.size() % 2 != 0) {
    error = "bad hexadecimal data";
    return false;
  }
  data.clear();
  for (size_t i = 0; i < word.size(); i += 2) {
    int high = HexValue(word[i]);
    int low = HexValue(word[i + 1]);
    if (high < 0 || low < 0) {
      error = "bad hexadecimal data";
      return false;
    }
    data.push_back(static_cast<BYTE>(high * 16 + low));
  }
  return true;
}

// Walks down from the root for each key line, so a line needs no knowledge of the one before it. A
// line with the tag alone skips the loop and selects the root.
bool ParseKey(LineReader& reader, RegistryNode& root, RegistryNode*& current, std::string& error) {
  RegistryNode* node = &root;
  for (size_t depth = 0; !reader.AtEnd(); ++depth) {
    std::string name;
    // Reached only when another name follows, so a key of exactly kMaxKeyDepth names is still
    // accepted.
    if (depth == kMaxKeyDepth) {
      error = "keys nested too deep";
      return false;
    }
    if (!reader.SkipSeparator()) {
      error = "blank expected";
      return false;
    }
    if (!reader.Quoted(name, error)) return false;
    // SplitSubkey cuts paths at backslashes and refuses empty names, so callers could never reach
    // such a key by its path.
    if (name.empty() || name.find('\\') != std::string::npos) {
      error = "bad key name";
      return false;
    }
    node = &node->CreateSubkey(name);
  }
  current = node;
  return true;
}

bool ParseValue(LineReader& reader, RegistryNode* current, std::string& error) {
  // Stays null until the first key line has been read.
  if (current == nullptr) {
    error = "value outside a key";
    return false;
  }
  RegistryValue value;
  // A missing blank returns without a message; Read then reports it as a malformed record.
  if (!reader.SkipSeparator() || !reader.Quoted(value.name, error)) return false;
  if (!reader.SkipSeparator() || !ParseType(reader.Word(), value.type)) {
    error = "bad value type";
    return false;
  }
  if (!reader.SkipSeparator()) {
    error = "value data missing";
    return false;
  }
  if (!ParseData(reader, value.data, error)) return false;
  // Catches, for example, a blank inside hexadecimal data, where Word stops early.
  if (!reader.AtEnd()) {
    error = "text after the value data";
    return false;
  }
  current->SetValue(std::move(value));
  return true;
}

}  // namespace

// Even an empty tree gives three lines: the header, the root's key record and the end record.
std::string HiveFormat::Write(const RegistryNode& root) {
  std::string out(kHeader);
  out += '\n';
  RegistryPath path;
  WriteKey(out, root, path);
  out += kEndTag;
  out += '\n';
  return out;
}

bool HiveFormat::Read(std::string_view text, RegistryNode& root, std::string& error) {
  size_t pos = 0;
  size_t lineNumber = 0;
  bool ended = false;
  RegistryNode* current = nullptr;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  while (pos < text.size()) {
    size_t newline = text.find('\n', pos);
    ++lineNumber;
    // A file cut off within a line is caught here; one cut between lines lacks the end record and
    // is caught after the loop.
    if (newline == std::string_view::npos) return fail("incomplete last line");
    std::string_view line = text.substr(pos, newline - pos);
    pos = newline + 1;
    // Even an empty line after the end record is refused.
    if (ended) return fail("text after the end");
    if (lineNumber == 1) {
      if (line != kHeader) return fail("not a hive file of this version");
      continue;
    }
    LineReader reader(line);
    std::string_view tag = reader.Word();
    std::string what;
    bool ok = true;
    if (tag == kKeyTag) {
      ok = ParseKey(reader, root, current, what);
    } else if (tag == kValueTag) {
      ok = ParseValue(reader, current, what);
    } else if (tag == kEndTag && reader.AtEnd()) {
      ended = true;
    } else {
      ok = false;
      what = "unknown record";
    }
    if (!ok) return fail(what.empty() ? "malformed record" : what);
  }
  if (!ended) return fail("the end record is missing");
  return true;
}

}  // namespace platform
