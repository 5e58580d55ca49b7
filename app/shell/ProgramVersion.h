// The program version kept under "Application\Version" of the program's
// registry tree: read before the run, written back after it.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"

struct ProgramVersion {
  uint32_t major = 1;
  uint32_t minor = 5;
  uint32_t build = 536;
  uint32_t erasePrefs = 0;
};

// A value counts only when it reads into 4 bytes; otherwise its default holds.
ProgramVersion ReadProgramVersion(const String& shortName);
// Whether the stored settings are to be erased; when so, the version held
// becomes the current one.
bool TakeErasePrefs(ProgramVersion& version);
// Writes Major, Minor and Build; ErasePrefs is left as it is.
void WriteProgramVersion(const String& shortName, const ProgramVersion& version);
