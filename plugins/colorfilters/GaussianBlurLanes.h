// The Gaussian blur's two passes in single-precision vector lanes, one source
// for every Highway target. While the kernel's total weight K is at most
// kLaneBlurMaxTotal, every sum the passes form is an integer below 2^24 and
// every quotient is taken exactly, so the lanes give the integer passes'
// results bit for bit.
#pragma once

#include <cstdint>

constexpr uint32_t kLaneBlurMaxTotal = 65280;

// The taps from the first whose weight is not 0 to the last.
struct LaneTaps {
  const float* weights;
  const float* shares;  // weight / 255, for the colour weights
  int64_t count;
  float total;
};

// The floats of one plane row: the width rounded up so that whole vectors of
// any target may be read and written past it.
int64_t LaneBlurPlaneWidth(int64_t width);
// The floats of the row pass's scratch.
int64_t LaneBlurScratchFloats(int64_t width, int64_t taps);

// One intermediate row (blue, green, red and alpha planes of the plane width)
// from width + count - 1 interleaved 8-bit pixels starting at the first tap.
void LaneBlurRow(const LaneTaps& taps, const uint8_t* source, int64_t width, float* scratch, float* row);

// Block rows [first, last) of width pixels, row y from the intermediate rows
// y .. y + count - 1. A pixel without coverage takes its unfiltered value;
// unfiltered is null when every pixel is covered.
void LaneBlurColumns(const LaneTaps& taps, const float* rows, int64_t width, int64_t first, int64_t last,
                     uint16_t* block, const uint16_t* unfiltered);
