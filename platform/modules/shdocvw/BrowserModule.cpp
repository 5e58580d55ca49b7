// The browser component as programs load it by name to ask its version
// before they use help; the help pages open in the desktop's browser.
#include "platform/version.h"

namespace {
constexpr DWORD kMajorVersion = 6;
constexpr DWORD kMinorVersion = 0;
}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetVersion(DLLVERSIONINFO* info) {
  return platform::AnswerDllVersion(info, kMajorVersion, kMinorVersion);
}
