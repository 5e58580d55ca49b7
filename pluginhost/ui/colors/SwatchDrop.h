// What a colour dropped on a swatch makes of the colour it shows, by the
// command of the drop menu.
#pragma once

#include <cstdint>

#include "imaging/pixels/ColorValue.h"

enum SwatchDropCommand : uint32_t {
  kDropReplace = 17016,
  kDropAdd = 14006,
  kDropSubtract = 14007,
  kDropMultiply = 14008,
  kDropAlphaBlend = 14009,
};

// The type-9 result of the command for the shown and the dropped colour;
// false for a command that changes nothing (Cancel, anything unknown).
bool CombineDroppedColor(uint32_t command, const ColorValue& shown, const ColorValue& dropped, ColorValue* result);
