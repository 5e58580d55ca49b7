// The common-controls module as programs load it by name to ask its
// version; the controls themselves live in the platform library.
#include "platform/commctrl_bars.h"
#include "platform/errors.h"

namespace {
constexpr DWORD kMajorVersion = 5;
constexpr DWORD kMinorVersion = 80;
}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetVersion(DLLVERSIONINFO* info) {
  if (info == nullptr) return E_POINTER;
  if (info->cbSize != sizeof(DLLVERSIONINFO)) return E_INVALIDARG;
  info->dwMajorVersion = kMajorVersion;
  info->dwMinorVersion = kMinorVersion;
  info->dwBuildNumber = 0;
  info->dwPlatformID = DLLVER_PLATFORM_NT;
  return S_OK;
}
