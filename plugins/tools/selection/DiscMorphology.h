// Grey-scale erosion and dilation of a one-byte plane by the disc of radius
// A whose cells satisfy sqrt(dx^2 + dy^2) - 0.1 < A. The disc is taken as one
// span per row, and each span's minimum or maximum comes from running values
// over blocks of the span's width, so a pixel costs O(A) whatever the mask.
#pragma once

#include <cstdint>

#include "plugins/tools/selection/MaskAccess.h"

class DiscMorphology {
 public:
  // Scratch for planes of planeWidth columns; check ready() before use.
  DiscMorphology(int64_t radius, int64_t planeWidth);

  bool ready() const { return halfWidths_ && runs_; }
  // Half the width of the disc's row dy, for dy in -A..A.
  int64_t HalfWidth(int64_t dy) const { return reinterpret_cast<const int64_t*>(halfWidths_.get())[dy + radius_]; }

  // Computes the extreme under the disc centred on plane row centreRow for
  // every column p in A..planeWidth - A - 1 into out[p]; the plane rows
  // centreRow - A .. centreRow + A must exist.
  void Erode(const uint8_t* plane, int64_t centreRow, uint8_t* out) const { Run<false>(plane, centreRow, out); }
  void Dilate(const uint8_t* plane, int64_t centreRow, uint8_t* out) const { Run<true>(plane, centreRow, out); }

 private:
  template <bool kMax>
  void Run(const uint8_t* plane, int64_t centreRow, uint8_t* out) const;

  int64_t radius_;
  int64_t planeWidth_;
  MaskBuffer halfWidths_;
  // Running values from each block's start (first half) and from its end (second half).
  MaskBuffer runs_;
};

// True for disc cell (dx, dy) of radius A.
bool InsideDisc(int64_t dx, int64_t dy, int64_t radius);
