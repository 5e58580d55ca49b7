// What the filters that look at the neighbours share: the block's area grown
// by a margin, and the walk over a block with a one-pixel margin.
#pragma once

#include <cstdint>

#include "platform/types.h"

constexpr RECT GrownRect(const RECT& r, int32_t margin) {
  return {r.left - margin, r.top - margin, r.right + margin, r.bottom + margin};
}

// Calls visit(pixel, centre, sourceStride) for every covered block pixel,
// where source holds rows of (width + 2) pixels from one above and left of
// the block, centre is the pixel's own source pixel and sourceStride the
// u16 count of one source row.
template <typename Visit>
void ForEachCoveredWithMargin(uint16_t* block, int64_t width, int64_t height, const uint16_t* source, Visit visit) {
  const int64_t stride = (width + 2) * 4;
  for (int64_t y = 0; y < height; ++y) {
    for (int64_t x = 0; x < width; ++x) {
      uint16_t* pixel = block + (y * width + x) * 4;
      if (pixel[3] != 0) visit(pixel, source + (y + 1) * stride + (x + 1) * 4, stride);
    }
  }
}
