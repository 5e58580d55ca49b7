// Paths cross to plug-ins as UTF-16 in a buffer of 520 units. A longer path
// is refused: cut short it would name another file.
#pragma once

#include "framework/core/base/String.h"

constexpr int kWidePathUnits = 520;

inline bool ToWidePath(const String& path, WCHAR (&wide)[kWidePathUnits]) {
  return MultiByteToWide(wide, path.c_str(), kWidePathUnits) != 0;
}
