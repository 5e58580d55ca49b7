// The paint tool's region: the pixels similar to the start pixel (or, with
// Adaptive, to the neighbour the region reached them from), grown
// 4-connected from the start. Pixels are read through a 10 x 10 window.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/errors.h"
#include "platform/types.h"

// Reads the area's pixels, four u16 each, rows from the area's top; parts
// outside the image repeat the nearest pixel.
using FillPixelReader = std::function<bool(const RECT& area, uint16_t* pixels)>;
// Reports growth; a negative answer stops the fill.
using FillProgress = std::function<HRESULT(float fraction)>;

struct FillRegion {
  int32_t width = 0, height = 0;
  // 0 untested, 1 in the region, 2 tested and refused.
  std::vector<uint8_t> mask;
  RECT box{0, 0, 0, 0};
  bool In(int32_t x, int32_t y) const { return mask[static_cast<size_t>(y) * width + x] == 1; }
};

struct FillRequest {
  int32_t width, height;
  int32_t x, y;
  uint32_t tolerance;
  bool adaptive;
};

// The region by sweeps over its growing bounding box, in the order the
// adaptive comparison depends on. S_OK, E_OUTOFMEMORY, E_FAIL when the
// pixels cannot be read, or the negative progress answer.
HRESULT GrowByPasses(const FillRequest& request, const FillPixelReader& read, const FillProgress& progress,
                     FillRegion* region);
// The same region for a fixed reference (no Adaptive), grown from a queue of
// row spans in time proportional to its size.
HRESULT GrowBySpans(const FillRequest& request, const FillPixelReader& read, const FillProgress& progress,
                    FillRegion* region);
