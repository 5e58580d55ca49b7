// Text and path helpers of the setup libraries. Paths are POSIX paths, so
// the separator of a file path is '/'; registry paths keep '\'. Buffers hold
// kSetupPathCapacity characters with the terminator.
#pragma once

#include <cstddef>
#include <string>

namespace hmsetup {

constexpr int kSetupPathCapacity = 260;
constexpr char kPathSeparator = '/';

// Appends the separator unless the path already ends in it: the length in
// characters, or 0 for an empty path or when length + 2 exceeds capacity.
int EnsureTrailingBackslash(char* path, int capacity);
// dirOut (up to and including the separator) and fileOut (the rest), each
// of kSetupPathCapacity characters; the first character is never taken as
// the separator. False, with both empty, when a part does not fit.
bool SplitAtLastSeparator(const char* path, char* dirOut, char* fileOut, char separator);
bool EndsWithChar(const char* text, char c);
// "Harrowmere <name>" without any blank: the handler and owner name.
std::string HandlerName(const char* name);
// The text of a printf-style format, or false when it would not fit in a
// kSetupPathCapacity buffer (nothing is ever cut).
bool FormatPath(std::string& out, const char* format, const char* argument);

}  // namespace hmsetup
