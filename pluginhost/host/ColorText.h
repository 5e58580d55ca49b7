// A colour as the user reads it: channel names and numbers in the chosen
// model (RGB or HSL, with or without alpha) and number style.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "imaging/base/Status.h"
#include "imaging/pixels/ColorValue.h"

enum ColorTextModel : uint32_t {
  kColorTextRgb = 0,
  kColorTextRgba = 1,
  kColorTextHsl = 2,
  kColorTextHsla = 3,
};

enum ColorTextStyle : uint32_t {
  kColorTextBytes = 0,
  kColorTextWords = 1,
  kColorTextHexBytes = 2,
  kColorTextHexWords = 3,
  kColorTextPercent = 4,
};

// A null colour shows "-" in every field; an unknown model gives an empty
// text. percentDecimals: the user's decimal places for colour percentages.
Status FormatColorText(const ColorValue* color, String& out, uint32_t model, uint32_t style, int percentDecimals);
