// Test helper: the shell's browser component as help asks for it, answering
// the version in CORV_TEST_BROWSER_VERSION ("major.minor"), or failing
// without it.
#include <cstdio>
#include <cstdlib>

#include "platform/commctrl_bars.h"

extern "C" __attribute__((visibility("default"))) HRESULT DllGetVersion(DLLVERSIONINFO* info) {
  const char* version = std::getenv("CORV_TEST_BROWSER_VERSION");
  unsigned major = 0;
  unsigned minor = 0;
  if (info == nullptr || info->cbSize != sizeof *info || version == nullptr ||
      std::sscanf(version, "%u.%u", &major, &minor) != 2) {
    return static_cast<HRESULT>(0x80004005u);
  }
  info->dwMajorVersion = major;
  info->dwMinorVersion = minor;
  info->dwBuildNumber = 0;
  info->dwPlatformID = DLLVER_PLATFORM_NT;
  return 0;
}
