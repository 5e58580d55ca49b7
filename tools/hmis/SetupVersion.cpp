// The version exports and the blank remover of the installation script.
#include <cstdio>
#include <cstring>

#include "tools/hmis/SetupExports.h"
#include "tools/hmis/SetupText.h"

using hmsetup::kSetupPathCapacity;

namespace {
constexpr int kBuildNumber = 160;
constexpr int kMajorVersion = 1;
constexpr int kMinorVersion = 0;
}  // namespace

extern "C" int HMSetup_DetectDxmedia() { return 1; }

extern "C" void HMSetup_RemoveSpaces(char* text, int length) {
  // The first length characters are compacted in place; a negative length
  // leaves nothing to do, and the scan ends at the text's own end.
  if (text == nullptr || length < 0 || length > kSetupPathCapacity) return;
  size_t scanned = strnlen(text, static_cast<size_t>(length));
  size_t kept = 0;
  for (size_t i = 0; i < scanned; ++i) {
    if (text[i] != ' ') text[kept++] = text[i];
  }
  text[kept] = '\0';
}

extern "C" int HMSetup_GetInternalBuildNum() { return kBuildNumber; }
extern "C" int HMSetup_GetInternalMajorVerNum() { return kMajorVersion; }
extern "C" int HMSetup_GetInternalMinorVerNum() { return kMinorVersion; }

extern "C" int HMSetup_GetVersionNum(char* out) {
  if (out == nullptr) return 0;
  std::snprintf(out, kSetupPathCapacity, "%d.%d.0.%d", kMajorVersion, kMinorVersion, kBuildNumber);
  return kBuildNumber;
}
