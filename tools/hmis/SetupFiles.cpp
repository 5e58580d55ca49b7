/*
 * Judges a file by trying to open it and closing it at once; only existing files are opened, so
 * asking creates nothing.
 */
#include "tools/hmis/SetupFiles.h"

#include "platform/kernel.h"

namespace hmsetup {

namespace {
bool Opens(const char* path, DWORD access, DWORD share) {
  HANDLE file = CreateFileA(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, HANDLE());
  // No call may come between the failed open and this return: IsFilePresent reads the last error.
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}
}  // namespace

bool IsFilePresent(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  return Opens(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE) || GetLastError() == ERROR_SHARING_VIOLATION;
}

bool IsFileInUse(const char* path) {
  return IsFilePresent(path) && !Opens(path, GENERIC_READ | GENERIC_WRITE, 0);
}

}  // namespace hmsetup
