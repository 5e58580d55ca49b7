// Logical fonts for the text tests: a face name, a height and a quality,
// everything else left at zero for the test to set.
#pragma once

#include <cstring>

#include "platform/gdi.h"

inline LOGFONTA TestLogFont(const char* face, LONG height, BYTE quality) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfQuality = quality;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}
