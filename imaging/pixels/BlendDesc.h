// The description of one blend. Layer records embed it and the compositor
// copies it, so its bytes are fixed. Colour, tolerance and opacity are kept
// at both channel widths; 32-bit spans read the 8-bit forms, 64-bit spans
// the 16-bit forms.
#pragma once

#include "imaging/pixels/BlendMode.h"

#include <cstddef>
#include <cstdint>

struct BlendDesc {
  uint32_t mode = kBlendNothing;  // a BlendMode id
  uint16_t color16[4] = {};       // blue, green, red, alpha
  uint8_t color8[4] = {};         // blue, green, red, alpha
  uint32_t tolerance16 = 0;       // 0 to 196,605
  uint16_t tolerance8 = 0;        // 0 to 765
  uint16_t opacity16 = 0;         // full opacity is 0xFFFF
  uint8_t opacity8 = 0;           // full opacity is 0xFF
  uint8_t reserved = 0;           // keeps `extra` on its natural boundary
  uint16_t extra = 0;             // carried for plug-ins, not interpreted
};
static_assert(sizeof(BlendDesc) == 28);
static_assert(offsetof(BlendDesc, color16) == 4);
static_assert(offsetof(BlendDesc, color8) == 12);
static_assert(offsetof(BlendDesc, tolerance16) == 16);
static_assert(offsetof(BlendDesc, tolerance8) == 20);
static_assert(offsetof(BlendDesc, opacity16) == 22);
static_assert(offsetof(BlendDesc, opacity8) == 24);
static_assert(offsetof(BlendDesc, extra) == 26);

// The blend of one operation at full opacity, with no colour or tolerance.
inline BlendDesc FullOpacityBlend(uint32_t mode) {
  BlendDesc blend;
  blend.mode = mode;
  blend.opacity16 = 0xFFFF;
  blend.opacity8 = 0xFF;
  return blend;
}
