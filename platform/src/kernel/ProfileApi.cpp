/*
 * Looks up strings in an INI-style text file. Each call with a buffer reads the file anew,
 * ParseFile turns the text into section and entry lines, SectionEntries narrows them to one
 * section, and CopyValueOut or CopyListOut writes the answer. Parsed lines are views into the text
 * read, so that string must outlive them and stay unchanged.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel.h"

namespace {

// Counting '\r' as blank lets Trim remove what a CRLF line ending leaves behind once the text is
// split at '\n'.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Folds ASCII letters only, whatever the locale; other bytes have to match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// An empty file still counts as read. A null path or a failed open returns false and leaves text
// as it was.
bool ReadWhole(const char* path, std::string* text) {
  std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
  if (file == nullptr) return false;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text->append(chunk, got);
  std::fclose(file);
  return true;
}

struct Line {
  enum Kind { kNone, kSection, kEntry } kind = kNone;
  std::string_view name;   // section name or key
  std::string_view value;  // an entry's value, quotes removed
};

// Blank lines and lines starting with ';' carry nothing; a key line without
// '=' is a key with an empty value.
Line ParseLine(std::string_view raw) {
  Line line;
  std::string_view text = Trim(raw);
  if (text.empty() || text.front() == ';') return line;
  if (text.front() == '[') {
    text.remove_prefix(1);
    line.kind = Line::kSection;
    // Text after ']' is ignored. Without a ']' find gives npos and the rest of the line is the
    // name, so "[main" still opens the section main.
    line.name = Trim(text.substr(0, text.find(']')));
    return line;
  }
  size_t equals = text.find('=');
  line.name = Trim(text.substr(0, equals));
  // A line such as "=5" has no key; it stays kNone and ParseFile drops it.
  if (line.name.empty()) return line;
  line.kind = Line::kEntry;
  if (equals != std::string_view::npos) {
    std::string_view value = Trim(text.substr(equals + 1));
    // One matching pair of quotes comes off, and blanks inside it survive because trimming came
    // first. The size check stops a lone quote from serving as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    line.value = value;
  }
  return line;
}

std::vector<Line> ParseFile(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    Line line = ParseLine(text.substr(0, end));
    if (line.kind != Line::kNone) lines.push_back(line);
    // A last line without a newline uses up all the remaining text, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// The entries of the first section of that name; lines before any section
// belong to none.
std::vector<Line> SectionEntries(const std::vector<Line>& lines, std::string_view section) {
  std::vector<Line> entries;
  bool inside = false;
  bool seen = false;
  for (const Line& line : lines) {
    if (line.kind == Line::kSection) {
      // The next header ends the search, so a later section with the same name is not merged in.
      if (inside) break;
      inside = !seen && SameName(line.name, section);
      seen = seen || inside;
    } else if (inside) {
      entries.push_back(line);
    }
  }
  return entries;
}

// Cuts the value to size - 1 characters and adds a zero: "hello" with size 4 gives "hel" and the
// answer 3. Size 0 leaves the buffer untouched.
DWORD CopyValueOut(std::string_view value, LPSTR buffer, DWORD size) {
  if (size == 0) return 0;
  size_t length = std::min<size_t>(value.size(), size - 1);
  if (length > 0) std::memcpy(buffer, value.data(), length);
  buffer[length] = '\0';
  return static_cast<DWORD>(length);
}

// Names one after the other, each ended by a zero, and one more zero at the
// end. When they do not all fit, the last one is cut and followed by two
// zeros, and the answer is size - 2.
DWORD CopyListOut(const std::vector<std::string_view>& names, LPSTR buffer, DWORD size) {
  // Two closing zeros do not fit here, so size 1 gets an empty string and size 0 gets nothing.
  if (size < 2) return CopyValueOut({}, buffer, size);
  size_t used = 0;
  for (std::string_view name : names) {
    // The 2 stands for this name's zero and the one ending the list. With size 8, "abc" uses 4
    // bytes; "defg" would then need 4 + 4 + 2 = 10, so only 8 - 2 - 4 = 2 of its characters are
    // copied. The buffer holds "abc", "de" and two zeros, and the answer is 6.
    if (used + name.size() + 2 > size) {
      size_t room = used + 2 < size ? size - 2 - used : 0;
      if (room > 0) std::memcpy(buffer + used, name.data(), room);
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + used, name.data(), name.size());
    used += name.size();
    buffer[used++] = '\0';
  }
  buffer[used] = '\0';
  // An empty list still ends in two zeros; size is at least 2 here.
  if (used == 0) buffer[1] = '\0';
  return static_cast<DWORD>(used);
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
  if (buffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string text;
  bool found = ReadWhole(fileName, &text);
  // An unreadable file does not stop the call: text stays empty, so lists come out empty and a key
  // gets its default. Only the last error tells the cases apart.
  SetLastError(found ? NO_ERROR : ERROR_FILE_NOT_FOUND);
  std::vector<Line> lines = ParseFile(text);

  std::vector<std::string_view> names;
  // Without a section the answer lists the section names, whatever key says; without a key,
  // further down, it lists the section's keys.
  if (section == nullptr) {
    for (const Line& line : lines) {
      if (line.kind == Line::kSection) names.push_back(line.name);
    }
    return CopyListOut(names, buffer, size);
  }
  std::vector<Line> entries = SectionEntries(lines, section);
  if (key == nullptr) {
    for (const Line& entry : entries) names.push_back(entry.name);
    return CopyListOut(names, buffer, size);
  }
  // The first entry with the key wins, and an empty value there is returned as empty, not replaced
  // by the default.
  for (const Line& entry : entries) {
    if (SameName(entry.name, key)) return CopyValueOut(entry.value, buffer, size);
  }
  // The default loses its trailing blanks.
  std::string_view fallback = defaultValue != nullptr ? defaultValue : "";
  while (!fallback.empty() && IsBlank(fallback.back())) fallback.remove_suffix(1);
  return CopyValueOut(fallback, buffer, size);
}
