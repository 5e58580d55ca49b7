// Turns a module's resource table (resources/*.res, format in
// platform/tools/RESOURCES.md) into a C++ source that exports the module's
// PlatformResources function, which hands out its table.
//   ResourceCompiler <table> <output.cpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Compile fills in either the text or the number for type and name. Source writes nullptr for an
// empty text and puts the number beside it.
struct Resource {
  std::string typeName;  // empty when typeId names the type
  uint16_t typeId = 0;
  std::string name;  // empty when id names the resource
  uint16_t id = 0;
  Bytes data;
};

// Thrown from wherever the table turns out wrong; main catches it, prints the message after the
// table's path and returns 1.
struct Failure {
  std::string message;
};

constexpr uint16_t kCursorGroup = 12;
constexpr uint16_t kBitmap = 2;
constexpr uint16_t kMenu = 4;
constexpr uint16_t kDialog = 5;
constexpr uint16_t kString = 6;
constexpr uint16_t kAccelerator = 9;
constexpr uint16_t kRcData = 10;
constexpr uint16_t kIconGroup = 14;
constexpr uint16_t kVersion = 16;
constexpr uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr uint32_t kFixedInfoVersion = 0x00010000;
constexpr uint32_t kFixedInfoSize = 52;
constexpr uint16_t kTextValue = 1;
constexpr size_t kBitmapFileHeader = 14;
constexpr uint16_t kMenuPopup = 0x10;
constexpr uint16_t kMenuEnd = 0x80;
constexpr uint16_t kMenuSeparatorOption = 0x800;
constexpr uint16_t kAcceleratorLast = 0x80;
// Set by CompileDialog when the table gives a font, never expected in the table's own style value.
constexpr uint32_t kDialogSetFont = 0x40;

// One line split into words; "quoted text" with \n \t \\ \" escapes is one word.
struct Line {
  // Counted from 1 over all lines of the file, including blank ones and remarks, so messages match
  // what an editor shows.
  int number = 0;
  std::vector<std::string> words;
  // Runs parallel to words. It lets later steps tell the text "12" from the number 12.
  std::vector<bool> quoted;
};

std::vector<Line> ReadLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw Failure{"cannot read " + path};
  std::vector<Line> lines;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    Line line{number, {}, {}};
    size_t i = 0;
    while (i < text.size()) {
      char c = text[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '#') {
        // Reached only outside quotes; a # inside quoted text is taken by the branch below and
        // kept.
        break;
      } else if (c == '"') {
        std::string word;
        ++i;
        while (i < text.size() && text[i] != '"') {
          // \n and \t become control characters; after a backslash any other character stands for
          // itself, which covers \" and \\.
          if (text[i] == '\\' && i + 1 < text.size()) {
            char e = text[++i];
            word += e == 'n' ? '\n' : e == 't' ? '\t' : e;
          } else {
            word += text[i];
          }
          ++i;
        }
        // The scan works on one line at a time, so quoted text cannot run on to the next.
        if (i >= text.size()) throw Failure{"line " + std::to_string(number) + ": unterminated text"};
        ++i;
        line.words.push_back(word);
        line.quoted.push_back(true);
      } else {
        // A bare word also ends at a quote or a #, so item"Open" splits into two words without a
        // space between them.
        size_t end = text.find_first_of(" \t\r#\"", i);
        if (end == std::string::npos) end = text.size();
        line.words.push_back(text.substr(i, end - i));
        line.quoted.push_back(false);
        i = end;
      }
    }
    // Lines without words are dropped here. The compilers below rely on this when they read
    // words[0] unchecked.
    if (!line.words.empty()) lines.push_back(line);
  }
  return lines;
}

// Being noreturn lets functions such as KeyCode end in a call to it without returning a value.
[[noreturn]] void Fail(const Line& line, const std::string& what) {
  throw Failure{"line " + std::to_string(line.number) + ": " + what};
}

// Checked access to a line's words: for "string 5", asking for index 2 reports a missing value
// after '5'. The use of back() rests on lines having at least one word.
const std::string& Word(const Line& line, size_t index) {
  if (index >= line.words.size()) Fail(line, "missing value after '" + line.words.back() + "'");
  return line.words[index];
}

// Base 0 takes decimal, 0x hexadecimal and leading-zero octal, so 010 is 8. The whole word must be
// used up: 12ab is not a number. Empty text is turned away first, as the end test alone would
// accept it.
bool IsNumber(const std::string& word) {
  if (word.empty()) return false;
  char* end = nullptr;
  std::strtoll(word.c_str(), &end, 0);
  return *end == '\0';
}

long long Number(const Line& line, size_t index) {
  const std::string& word = Word(line, index);
  // Digits in quotes are text and are refused where a number is needed.
  if (line.quoted[index] || !IsNumber(word)) Fail(line, "'" + word + "' is not a number");
  return std::strtoll(word.c_str(), nullptr, 0);
}

// A number names the resource by id, anything else by name.
void NameResource(const Line& line, size_t index, Resource* resource) {
  const std::string& word = Word(line, index);
  if (!line.quoted[index] && IsNumber(word)) {
    long long id = Number(line, index);
    if (id <= 0 || id > 0xFFFF) Fail(line, "id out of range");
    resource->id = static_cast<uint16_t>(id);
  } else {
    resource->name = word;
  }
}

// Low byte first, whatever machine the tool runs on: 0x1234 becomes 34 12. Bits above the
// sixteenth are dropped, which lets callers pass wider or negative values.
void Put16(Bytes* out, uint32_t value) {
  out->push_back(static_cast<uint8_t>(value));
  out->push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(Bytes* out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
// Texts in templates are UTF-16; the tables hold ASCII and UTF-8.
void PutText16(Bytes* out, const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    uint32_t code = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The lead byte tells how many bytes follow and how many of its own bits count. For C3 A9, one
    // byte follows: C3 & 1F = 3, then 3 << 6 | 29 = E9. The loop stops at the end of the text even
    // when a sequence is cut short.
    if (extra > 0) code = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
    i += 1 + extra;
    if (code >= 0x10000) {
      // Codes above FFFF take two units. 1F600 less 10000 is F600, which splits into D83D and
      // DE00.
      code -= 0x10000;
      Put16(out, 0xD800 | (code >> 10));
      Put16(out, 0xDC00 | (code & 0x3FF));
    } else {
      Put16(out, code);
    }
  }
  // The terminator is written for empty text too, so an empty field is two zero bytes.
  Put16(out, 0);
}
// Pads to a multiple of 4 from the start of the buffer. That matches the address at run time
// because Source emits the arrays with alignas(4).
void Align4(Bytes* out) {
  while (out->size() % 4 != 0) out->push_back(0);
}

// The name is taken relative to the table's own folder, not to the directory the tool runs in. The
// line serves for the error message.
Bytes ReadFile(const Line& line, const std::filesystem::path& folder, const std::string& file) {
  std::ifstream in(folder / file, std::ios::binary);
  if (!in) Fail(line, "cannot read " + (folder / file).string());
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads flags from the given word to the end of the line and joins them: "grayed checked" gives
// 0x01 | 0x08 = 0x09. Items start at word 3 and popups at 2, as a popup has no id.
uint16_t MenuFlags(const Line& line, size_t from) {
  static const std::map<std::string, uint16_t> kFlags = {
      {"grayed", 0x01}, {"disabled", 0x02}, {"checked", 0x08}, {"menubarbreak", 0x20}, {"menubreak", 0x40}};
  uint16_t flags = 0;
  for (size_t i = from; i < line.words.size(); ++i) {
    auto found = kFlags.find(line.words[i]);
    if (found == kFlags.end()) Fail(line, "unknown menu flag '" + line.words[i] + "'");
    flags |= found->second;
  }
  return flags;
}

// Items of one level up to its "end"; each entry keeps where its option word
// is, so the last one can be marked.
void CompileMenuLevel(const std::vector<Line>& lines, size_t* at, Bytes* out) {
  size_t lastOption = SIZE_MAX;
  while (true) {
    if (*at >= lines.size()) throw Failure{"menu without 'end'"};
    const Line& line = lines[(*at)++];
    const std::string& kind = line.words[0];
    if (kind == "end") break;
    // Kept as an offset, not a pointer, because the buffer may move as it grows. For a popup it is
    // set before the nested level writes its own entries.
    lastOption = out->size();
    if (kind == "item") {
      Put16(out, MenuFlags(line, 3));
      Put16(out, static_cast<uint32_t>(Number(line, 2)));
      PutText16(out, Word(line, 1));
    } else if (kind == "separator") {
      Put16(out, kMenuSeparatorOption);
      Put16(out, 0);
      PutText16(out, "");
    } else if (kind == "popup") {
      Put16(out, kMenuPopup | MenuFlags(line, 2));
      PutText16(out, Word(line, 1));
      CompileMenuLevel(lines, at, out);
    } else {
      Fail(line, "unknown menu entry '" + kind + "'");
    }
  }
  // The mark fits in the low byte, which is stored first, so one byte is enough: a closing
  // separator goes from 00 08 to 80 08. An empty level has no entry to mark.
  if (lastOption != SIZE_MAX) (*out)[lastOption] |= kMenuEnd;
}

// Tries a quoted character, then the named keys, the function keys and last a plain number. The
// result depends on virtualKey only for a quoted letter.
uint16_t KeyCode(const Line& line, size_t index, bool virtualKey) {
  static const std::map<std::string, uint16_t> kKeys = {
      {"VK_BACK", 0x08},   {"VK_TAB", 0x09},    {"VK_RETURN", 0x0D}, {"VK_ESCAPE", 0x1B},   {"VK_SPACE", 0x20},
      {"VK_PRIOR", 0x21},  {"VK_NEXT", 0x22},   {"VK_END", 0x23},    {"VK_HOME", 0x24},     {"VK_LEFT", 0x25},
      {"VK_UP", 0x26},     {"VK_RIGHT", 0x27},  {"VK_DOWN", 0x28},   {"VK_INSERT", 0x2D},   {"VK_DELETE", 0x2E},
      {"VK_ADD", 0x6B},    {"VK_SUBTRACT", 0x6D}, {"VK_MULTIPLY", 0x6A}, {"VK_DIVIDE", 0x6F}, {"VK_OEM_PLUS", 0xBB},
      {"VK_OEM_MINUS", 0xBD}};
  const std::string& word = Word(line, index);
  if (line.quoted[index]) {
    // The size counts bytes, so a character outside ASCII, which takes several in UTF-8, is
    // refused too.
    if (word.size() != 1) Fail(line, "a key in quotes is one character");
    char c = word[0];
    // Virtual key codes for letters are those of the capitals, so "a" becomes 0x41. Without
    // virtkey the character keeps its case.
    return static_cast<uint16_t>(virtualKey && c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  if (auto found = kKeys.find(word); found != kKeys.end()) return found->second;
  if (word.size() >= 4 && word.compare(0, 4, "VK_F") == 0 && IsNumber(word.substr(4))) {
    long long n = std::strtoll(word.c_str() + 4, nullptr, 10);
    // VK_F5 gives 0x70 + 5 - 1 = 0x74. A number outside 1 to 24 falls through to the unknown key
    // error.
    if (n >= 1 && n <= 24) return static_cast<uint16_t>(0x70 + n - 1);
  }
  if (IsNumber(word)) return static_cast<uint16_t>(Number(line, index));
  Fail(line, "unknown key '" + word + "'");
}

// Writes 8 bytes per key: flags, key code, command and a zero word of padding.
void CompileAccelerators(const std::vector<Line>& lines, size_t* at, Bytes* out) {
  static const std::map<std::string, uint16_t> kFlags = {
      {"virtkey", 0x01}, {"noinvert", 0x02}, {"shift", 0x04}, {"control", 0x08}, {"alt", 0x10}};
  size_t last = SIZE_MAX;
  while (true) {
    if (*at >= lines.size()) throw Failure{"accelerators without 'end'"};
    const Line& line = lines[(*at)++];
    if (line.words[0] == "end") break;
    if (line.words[0] != "key") Fail(line, "expected 'key' or 'end'");
    uint16_t flags = 0;
    // The flags stand last on the line but are read first, because the virtkey flag decides how
    // the key is turned into a code.
    for (size_t i = 3; i < line.words.size(); ++i) {
      auto found = kFlags.find(line.words[i]);
      if (found == kFlags.end()) Fail(line, "unknown accelerator flag '" + line.words[i] + "'");
      flags |= found->second;
    }
    last = out->size();
    Put16(out, flags);
    Put16(out, KeyCode(line, 1, flags & 0x01));
    Put16(out, static_cast<uint32_t>(Number(line, 2)));
    Put16(out, 0);
  }
  // Marks the final entry in the low byte of its flags, so virtkey with control goes from 0x09 to
  // 0x89. An empty table stays empty.
  if (last != SIZE_MAX) (*out)[last] |= kAcceleratorLast;
}

// A standard dialog template: header, menu, class, caption, font, then the
// items, each on a 4-byte boundary.
void CompileDialog(const std::vector<Line>& lines, size_t* at, const Line& head, Bytes* out) {
  // The lookup is exact, so "button" becomes a number while "Button" is written out as a class
  // name.
  static const std::map<std::string, uint16_t> kClassAtoms = {{"button", 0x80},    {"edit", 0x81},
                                                              {"static", 0x82},    {"listbox", 0x83},
                                                              {"scrollbar", 0x84}, {"combobox", 0x85}};
  uint32_t style = 0;
  uint32_t exStyle = 0;
  std::string caption;
  // -1 means that no font line was seen.
  int fontSize = -1;
  std::string fontFace;
  struct Control {
    // A style attribute on the control replaces this value and does not add to it, so a control
    // that sets one must name the child and visible bits itself.
    uint32_t style = 0x50000000;  // WS_CHILD | WS_VISIBLE
    uint32_t exStyle = 0;
    int16_t x, y, cx, cy;
    uint16_t id;
    std::string className;
    std::string text;
  };
  std::vector<Control> controls;
  while (true) {
    if (*at >= lines.size()) throw Failure{"dialog without 'end'"};
    const Line& line = lines[(*at)++];
    const std::string& kind = line.words[0];
    if (kind == "end") break;
    if (kind == "style") {
      style = static_cast<uint32_t>(Number(line, 1));
    } else if (kind == "exstyle") {
      exStyle = static_cast<uint32_t>(Number(line, 1));
    } else if (kind == "caption") {
      caption = Word(line, 1);
    } else if (kind == "font") {
      fontSize = static_cast<int>(Number(line, 1));
      fontFace = Word(line, 2);
    } else if (kind == "control") {
      Control control;
      control.id = static_cast<uint16_t>(Number(line, 1));
      control.className = Word(line, 2);
      control.text = Word(line, 3);
      control.x = static_cast<int16_t>(Number(line, 4));
      control.y = static_cast<int16_t>(Number(line, 5));
      control.cx = static_cast<int16_t>(Number(line, 6));
      control.cy = static_cast<int16_t>(Number(line, 7));
      // Attributes come in pairs of name and value; a name at the end of the line fails in Number
      // as a missing value.
      for (size_t i = 8; i < line.words.size(); i += 2) {
        if (line.words[i] == "style") {
          control.style = static_cast<uint32_t>(Number(line, i + 1));
        } else if (line.words[i] == "exstyle") {
          control.exStyle = static_cast<uint32_t>(Number(line, i + 1));
        } else {
          Fail(line, "unknown control attribute '" + line.words[i] + "'");
        }
      }
      controls.push_back(control);
    } else {
      Fail(line, "unknown dialog entry '" + kind + "'");
    }
  }
  // The bit tells the reader of the template that size and face follow the caption. It must be set
  // exactly when those fields are written below, or the items would be read from the wrong place.
  if (fontSize >= 0) style |= kDialogSetFont;
  Put32(out, style);
  Put32(out, exStyle);
  Put16(out, static_cast<uint32_t>(controls.size()));
  for (size_t i = 2; i <= 5; ++i) Put16(out, static_cast<uint32_t>(Number(head, i)) & 0xFFFF);
  Put16(out, 0);  // no menu
  Put16(out, 0);  // the standard dialog class
  PutText16(out, caption);
  if (fontSize >= 0) {
    Put16(out, static_cast<uint32_t>(fontSize));
    PutText16(out, fontFace);
  }
  for (const Control& control : controls) {
    // Aligned before each item, not after it, so no padding trails the last one.
    Align4(out);
    Put32(out, control.style);
    Put32(out, control.exStyle);
    Put16(out, static_cast<uint16_t>(control.x));
    Put16(out, static_cast<uint16_t>(control.y));
    Put16(out, static_cast<uint16_t>(control.cx));
    Put16(out, static_cast<uint16_t>(control.cy));
    Put16(out, control.id);
    if (auto atom = kClassAtoms.find(control.className); atom != kClassAtoms.end()) {
      // FFFF in place of the first character says that a class number follows instead of text.
      Put16(out, 0xFFFF);
      Put16(out, atom->second);
    } else {
      PutText16(out, control.className);
    }
    PutText16(out, control.text);
    Put16(out, 0);  // no creation data
  }
}

// A version block: its length, value length, type and key, then its value
// and its children, each on a 4-byte boundary. Answers where it begins.
size_t OpenBlock(Bytes* out, uint16_t valueLength, uint16_t type, const std::string& key) {
  Align4(out);
  size_t start = out->size();
  Put16(out, 0);
  Put16(out, valueLength);
  Put16(out, type);
  PutText16(out, key);
  Align4(out);
  return start;
}
// Blocks must be closed from the inside out, so that a parent's length takes in its children.
// Padding for a following block is added by the next OpenBlock and so is not counted here. For
// "Translation": 6 + 24 bytes of header and key, padded to 32, plus 4 of value make 36.
void CloseBlock(Bytes* out, size_t start) {
  auto length = static_cast<uint16_t>(out->size() - start);
  (*out)[start] = static_cast<uint8_t>(length);
  (*out)[start + 1] = static_cast<uint8_t>(length >> 8);
}

// Joins two numbers into one word, the first in the upper half: 1 and 2 give 0x00010002.
uint32_t VersionWord(const Line& line, size_t first) {
  return static_cast<uint32_t>((Number(line, first) & 0xFFFF) << 16 | (Number(line, first + 1) & 0xFFFF));
}

// The standard version resource: the fixed record, the string table of one
// language and code page, and the translation that names it.
void CompileVersion(const std::vector<Line>& lines, size_t* at, Bytes* out) {
  uint32_t file[2] = {0, 0};
  uint32_t product[2] = {0, 0};
  // These defaults hold when the block has no language line.
  uint32_t language = 0x0409;
  uint32_t codePage = 1200;
  std::vector<std::pair<std::string, std::string>> values;
  while (true) {
    // The list cannot be empty here, as the "version" line itself has been read from it.
    if (*at >= lines.size()) Fail(lines.back(), "version without end");
    const Line& line = lines[(*at)++];
    const std::string& kind = line.words[0];
    if (kind == "end") break;
    if (kind == "fileversion" || kind == "productversion") {
      uint32_t* target = kind == "fileversion" ? file : product;
      // For 1 2 3 4 the two words are 0x00010002 and 0x00030004, the more significant pair first.
      target[0] = VersionWord(line, 1);
      target[1] = VersionWord(line, 3);
    } else if (kind == "language") {
      language = static_cast<uint32_t>(Number(line, 1));
      codePage = static_cast<uint32_t>(Number(line, 2));
    } else if (kind == "value") {
      values.emplace_back(Word(line, 1), Word(line, 2));
    } else {
      Fail(line, "unknown version entry '" + kind + "'");
    }
  }
  size_t root = OpenBlock(out, kFixedInfoSize, 0, "VS_VERSION_INFO");
  // Six words here and seven zeros below make 13 * 4 = 52 bytes, the value length given to the
  // block. A change to either must keep that sum.
  for (uint32_t word : {kFixedInfoSignature, kFixedInfoVersion, file[0], file[1], product[0], product[1]}) {
    Put32(out, word);
  }
  for (int i = 0; i < 7; ++i) Put32(out, 0);  // flags, OS, type, subtype, date
  size_t strings = OpenBlock(out, 0, kTextValue, "StringFileInfo");
  char tableKey[16];
  // Language and code page as four hexadecimal digits each; the defaults give 040904b0. The
  // Translation value below must carry the same pair, as that is how a reader finds this table.
  std::snprintf(tableKey, sizeof tableKey, "%04x%04x", language & 0xFFFF, codePage & 0xFFFF);
  size_t table = OpenBlock(out, 0, kTextValue, tableKey);
  for (const auto& [name, text] : values) {
    // Encoded apart first because the block's header needs its length. Half the bytes gives 16-bit
    // units with the terminator: 4 for "1.0".
    Bytes value;
    PutText16(&value, text);
    size_t entry = OpenBlock(out, static_cast<uint16_t>(value.size() / 2), kTextValue, name);
    out->insert(out->end(), value.begin(), value.end());
    CloseBlock(out, entry);
  }
  CloseBlock(out, table);
  CloseBlock(out, strings);
  size_t variables = OpenBlock(out, 0, kTextValue, "VarFileInfo");
  size_t translation = OpenBlock(out, 4, 0, "Translation");
  Put16(out, language);
  Put16(out, codePage);
  CloseBlock(out, translation);
  CloseBlock(out, variables);
  CloseBlock(out, root);
}

// Walks the table with one shared position. Single-line kinds use up just their line; menu,
// accelerators, dialog and version move the position past their own "end". Resources keep the
// order of the table.
std::vector<Resource> Compile(const std::vector<Line>& lines, const std::filesystem::path& folder) {
  static const std::map<std::string, uint16_t> kFileTypes = {
      {"bitmap", kBitmap}, {"icon", kIconGroup}, {"cursor", kCursorGroup}};
  std::vector<Resource> resources;
  size_t at = 0;
  while (at < lines.size()) {
    const Line& line = lines[at++];
    const std::string& kind = line.words[0];
    Resource resource;
    if (kind == "string") {
      resource.typeId = kString;
      long long id = Number(line, 1);
      // Unlike the ids in NameResource, a string id may be 0.
      if (id < 0 || id > 0xFFFF) Fail(line, "string id out of range");
      resource.id = static_cast<uint16_t>(id);
      const std::string& text = Word(line, 2);
      // Strings keep their bytes as they stand in the table, with no UTF-16 and no terminator; the
      // length comes from the size of the data.
      resource.data.assign(text.begin(), text.end());
    } else if (auto type = kFileTypes.find(kind); type != kFileTypes.end()) {
      resource.typeId = type->second;
      NameResource(line, 1, &resource);
      resource.data = ReadFile(line, folder, Word(line, 2));
      // A bitmap resource is the file without its file header.
      if (resource.typeId == kBitmap) {
        // The size is tested first so that the two signature bytes are there to be read.
        if (resource.data.size() < kBitmapFileHeader || resource.data[0] != 'B' || resource.data[1] != 'M') {
          Fail(line, "not a BMP file");
        }
        resource.data.erase(resource.data.begin(), resource.data.begin() + kBitmapFileHeader);
      }
    } else if (kind == "data") {
      const std::string& type = Word(line, 1);
      if (type == "RCDATA") {
        resource.typeId = kRcData;
      } else if (!line.quoted[1] && IsNumber(type)) {
        resource.typeId = static_cast<uint16_t>(Number(line, 1));
      } else {
        resource.typeName = type;
      }
      NameResource(line, 2, &resource);
      resource.data = ReadFile(line, folder, Word(line, 3));
    } else if (kind == "menu") {
      resource.typeId = kMenu;
      NameResource(line, 1, &resource);
      Put32(&resource.data, 0);  // version 0, no extra header
      CompileMenuLevel(lines, &at, &resource.data);
    } else if (kind == "accelerators") {
      resource.typeId = kAccelerator;
      NameResource(line, 1, &resource);
      CompileAccelerators(lines, &at, &resource.data);
    } else if (kind == "dialog") {
      resource.typeId = kDialog;
      NameResource(line, 1, &resource);
      CompileDialog(lines, &at, line, &resource.data);
    } else if (kind == "version") {
      resource.typeId = kVersion;
      NameResource(line, 1, &resource);
      CompileVersion(lines, &at, &resource.data);
    } else {
      Fail(line, "unknown resource kind '" + kind + "'");
    }
    resources.push_back(std::move(resource));
  }
  return resources;
}

// Puts a backslash before quotes and backslashes, so that a name holding them comes through as a
// C++ literal.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Writes one byte array per resource, then a table that points to them by the same index, then the
// exported function that returns the table.
std::string Source(const std::vector<Resource>& resources, const std::string& table) {
  std::ostringstream out;
  out << "// Generated from " << table << " by ResourceCompiler.\n"
      << "#include \"platform/resource_table.h\"\n\nnamespace {\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    out << "alignas(4) const BYTE kData" << i << "[] = {";
    for (size_t b = 0; b < resources[i].data.size(); ++b) {
      // The cast prints a number; a uint8_t would go to the stream as a character. Lines break
      // after 24 values.
      out << (b % 24 == 0 ? "\n   " : "") << ' ' << static_cast<int>(resources[i].data[b]) << ',';
    }
    // C++ has no arrays of length zero, so empty data gets a single 0. The size written in the
    // table is still 0.
    out << (resources[i].data.empty() ? " 0" : "") << "};\n";
  }
  out << "const PlatformResource kResources[] = {\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    const Resource& r = resources[i];
    out << "    {" << (r.typeName.empty() ? "nullptr" : Quoted(r.typeName)) << ", "
        << (r.name.empty() ? "nullptr" : Quoted(r.name)) << ", kData" << i << ", " << r.data.size() << ", "
        << r.typeId << ", " << r.id << ", 0},\n";
  }
  // A filler row for the same reason; the count written below stays 0, so it is not part of the
  // table.
  if (resources.empty()) out << "    {nullptr, nullptr, nullptr, 0, 0, 0, 0},\n";
  out << "};\nconst PlatformResourceTable kTable = {PLATFORM_RESOURCE_TABLE_VERSION, " << resources.size()
      << ", kResources};\n}  // namespace\n\n"
      << "extern \"C\" __attribute__((visibility(\"default\"))) const PlatformResourceTable* PlatformResources() {\n"
      << "  return &kTable;\n}\n";
  return out.str();
}

}  // namespace

// Returns 2 for a wrong call, 1 for a failure in the table or the files, and 0 when done.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ResourceCompiler <table> <output.cpp>\n");
    return 2;
  }
  try {
    std::filesystem::path table(argv[1]);
    // The whole source is built before the output is opened, so an error in the table leaves an
    // earlier output file as it was.
    std::string source = Source(Compile(ReadLines(argv[1]), table.parent_path()), table.filename().string());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << source;
    // A failed open also leaves the stream in a failed state, so this one test covers both opening
    // and writing.
    if (!out) throw Failure{std::string("cannot write ") + argv[2]};
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s: %s\n", argv[1], failure.message.c_str());
    return 1;
  }
  return 0;
}
