// Tool geometry in 18.14 fixed point: 1/16384 pixel, a pixel's centre at
// p * 16384 + 8192, back to the pixel by an arithmetic shift of 14.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/types.h"

constexpr int32_t kFixedOne = 16384;
constexpr int32_t kFixedHalf = 8192;
// Degrees to radians and back, with the constants the stored shapes were made with.
constexpr double kDegreesToRadians = 3.141593 / 180.0;
constexpr double kRadiansToDegrees = 57.29577319531843;

inline POINT PixelCentre(const POINT& pixel) {
  return {static_cast<LONG>(static_cast<int64_t>(pixel.x) * kFixedOne + kFixedHalf),
          static_cast<LONG>(static_cast<int64_t>(pixel.y) * kFixedOne + kFixedHalf)};
}

inline POINT FixedToPixel(const POINT& fixed) { return {fixed.x >> 14, fixed.y >> 14}; }

// A geometry value truncated towards zero and kept inside the i32 range, so
// stored shapes of any size give defined points.
inline int32_t ClampToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

inline int32_t ClampToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}
