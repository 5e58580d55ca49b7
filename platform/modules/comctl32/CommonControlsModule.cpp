// The common-controls module as programs load it by name to ask its
// version; the controls themselves live in the platform library.
#include "platform/version.h"

namespace {
constexpr DWORD kMajorVersion = 5;
constexpr DWORD kMinorVersion = 80;
}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetVersion(DLLVERSIONINFO* info) {
  return platform::AnswerDllVersion(info, kMajorVersion, kMinorVersion);
}
