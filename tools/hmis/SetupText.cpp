/*
 * Path and name helpers that work in fixed buffers of kSetupPathCapacity bytes. Failure is
 * reported through the return value, and a result that does not fit is refused, not shortened. The
 * two functions that look for a final character step back with CharPrevA, so the second byte of a
 * double-byte character is not mistaken for a separator.
 */
#include "tools/hmis/SetupText.h"

#include <cstdio>
#include <cstring>

#include "platform/charset.h"

namespace hmsetup {

int EnsureTrailingBackslash(char* path, int capacity) {
  if (path == nullptr || path[0] == '\0') return 0;
  int length = static_cast<int>(std::strlen(path));
  if (EndsWithChar(path, kPathSeparator)) return length;
  // One byte for the separator and one for the terminator: a path of 258 characters still fits
  // 260.
  if (length + 2 > capacity) return 0;
  path[length] = kPathSeparator;
  path[length + 1] = '\0';
  return length + 1;
}

bool SplitAtLastSeparator(const char* path, char* dirOut, char* fileOut, char separator) {
  dirOut[0] = '\0';
  fileOut[0] = '\0';
  if (path == nullptr || path[0] == '\0') return true;
  size_t length = std::strlen(path);
  if (length >= static_cast<size_t>(kSetupPathCapacity)) return false;
  const char* found = nullptr;
  for (const char* p = path + length; p > path;) {
    p = CharPrevA(path, p);
    if (p == path) break;
    if (*p == separator && !IsDBCSLeadByte(static_cast<BYTE>(*p))) {
      found = p;
      break;
    }
  }
  if (found == nullptr) {
    std::memcpy(fileOut, path, length + 1);
    return true;
  }
  // For "/a/b.txt" found is at offset 2, so dirOut gets the 3 characters "/a/" and fileOut the
  // remaining 5 with the terminator.
  size_t dirLength = static_cast<size_t>(found - path) + 1;
  std::memcpy(dirOut, path, dirLength);
  dirOut[dirLength] = '\0';
  std::memcpy(fileOut, found + 1, length - dirLength + 1);
  return true;
}

bool EndsWithChar(const char* text, char c) {
  if (text == nullptr || text[0] == '\0') return false;
  const char* last = CharPrevA(text, text + std::strlen(text));
  return *last == c && !IsDBCSLeadByte(static_cast<BYTE>(*last));
}

std::string HandlerName(const char* name) {
  std::string handler = std::string("Harrowmere ") + name;
  std::erase(handler, ' ');
  return handler;
}

bool FormatPath(std::string& out, const char* format, const char* argument) {
  char buffer[kSetupPathCapacity];
  int length = std::snprintf(buffer, sizeof buffer, format, argument);
  // snprintf returns the length the whole text needs, so 260 or more means it was cut; out then
  // keeps its old value.
  if (length < 0 || length >= kSetupPathCapacity) return false;
  out.assign(buffer, static_cast<size_t>(length));
  return true;
}

}  // namespace hmsetup
