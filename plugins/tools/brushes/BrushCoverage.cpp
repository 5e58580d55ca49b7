/*
 * Precomputes how much one sample adds to its 3 x 3 pixels, by overlapping a square footprint with
 * each pixel in sixteenths.
 */
#include "plugins/tools/brushes/BrushCoverage.h"

#include <algorithm>

namespace {

// Overlap in sixteenths of [a0, a1) and [b0, b1).
int32_t Overlap(int32_t a0, int32_t a1, int32_t b0, int32_t b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); }

}  // namespace

BrushCoverageTable::BrushCoverageTable() {
  constexpr int32_t kHalfWidth = (65 * 16) / 100;
  constexpr uint32_t kIntensity = 100;
  for (int32_t sy = 0; sy < 16; ++sy) {
    for (int32_t sx = 0; sx < 16; ++sx) {
      for (int32_t cy = 0; cy < 3; ++cy) {
        for (int32_t cx = 0; cx < 3; ++cx) {
          // The half width is 10, so at sx = 0 the span 6 to 26 covers 10, 10 and 0 sixteenths of
          // the three columns.
          const int32_t ox = Overlap(16 + sx - kHalfWidth, 16 + sx + kHalfWidth, 16 * cx, 16 * cx + 16);
          const int32_t oy = Overlap(16 + sy - kHalfWidth, 16 + sy + kHalfWidth, 16 * cy, 16 * cy + 16);
          const uint32_t area = static_cast<uint32_t>(ox * oy) * 65535u / 256u;
          // Full overlap gives 256, then 65535, then 4095.
          cells_[sy][sx][cy * 3 + cx] = static_cast<uint16_t>(area * kIntensity / 1600u);
        }
      }
    }
  }
}
