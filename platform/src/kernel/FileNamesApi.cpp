/*
 * Answers path questions into a caller's buffer. GetShortPathNameA returns an existing path
 * unchanged, PlatformModulePath the resolved path of a module; both end in CopyAnswer.
 */
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "kernel/ModuleRegistry.h"
#include "platform/file_names.h"
#include "platform/kernel.h"

namespace {
// Returns the length without the terminator on success, and the size needed with it when the
// buffer is missing or short. For "/tmp/a", size 7 copies and returns 6, while size 6 returns 7.
DWORD CopyAnswer(const std::string& text, LPSTR buffer, DWORD size) {
  if (buffer == nullptr || text.size() + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return static_cast<DWORD>(text.size() + 1);
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}
}  // namespace

DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD size) {
  struct stat info {};
  if (longPath == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (stat(longPath, &info) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  return CopyAnswer(longPath, shortPath, size);
}

DWORD PlatformModulePath(LPCSTR moduleName, LPSTR buffer, DWORD size) {
  if (moduleName == nullptr || moduleName[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  char resolved[PATH_MAX];
  std::string path = platform::ModuleRegistry::PathOf(moduleName);
  if (realpath(path.c_str(), resolved) == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  return CopyAnswer(resolved, buffer, size);
}
