// The row painter of grey glyph bitmaps, shared with its test.
#pragma once

#include <cstdint>

namespace platform {

// count pixels of a row under one row of a grey glyph bitmap: where the
// coverage is full the pixel becomes the colour word, where it is none it
// stays, and between the colour channels are mixed, rounded, over a top byte
// of 0: (d (255 - c) + s c + 127) / 255 per channel.
void BlendGlyphRow(uint32_t* row, const uint8_t* coverage, int32_t count, uint32_t color);

}  // namespace platform
