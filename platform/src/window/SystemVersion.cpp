// The version the system reports: a fixed NT-class one.
#include <cstring>

#include "platform/window.h"

namespace {
constexpr DWORD kMajorVersion = 5;
constexpr DWORD kMinorVersion = 0;
constexpr DWORD kBuildNumber = 2195;
}  // namespace

// The major version sits in the low byte, the minor in the next and the build in the high word:
// 2195 is 0x893, so the result is 0x08930005.
DWORD GetVersion() { return kMajorVersion | (kMinorVersion << 8) | (kBuildNumber << 16); }

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
  // The caller sets the size before the call; the longer OSVERSIONINFOEXA size fails this test
  // too.
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  info->dwMajorVersion = kMajorVersion;
  info->dwMinorVersion = kMinorVersion;
  info->dwBuildNumber = kBuildNumber;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
  return TRUE;
}
