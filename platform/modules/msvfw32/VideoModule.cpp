// The Video for Windows module as programs load it by name to ask its
// version, by ordinal; AVIFile itself lives in the platform library.
#include "platform/kernel.h"

namespace {
constexpr DWORD kVersion = 0x010A0000;  // 1.10
}  // namespace

extern "C" __attribute__((visibility("default"))) DWORD VideoForWindowsVersion() { return kVersion; }

extern "C" __attribute__((visibility("default")))
const PlatformOrdinalExport PlatformOrdinalTable[] = {{2, "VideoForWindowsVersion"}, {0, nullptr}};
