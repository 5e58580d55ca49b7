/*
 * Turns a pixel's direction from the frame's centre into a weight. The constructor places the hand
 * as a band from lo to hi, in radians past the start angle; StartWeight compares the pixel's four
 * corners with that band, giving 0 behind it, 255 ahead of it and a graded value in between.
 */
#include "plugins/tools/transitions/ClockSweep.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long double kPi = 3.141593L;
constexpr long double kTurn = 6.283186L;
constexpr long double kDegree = 0.017453294444444444L;
constexpr long double kFadePercent = 0.06283186L;

// Truncated into 8 bits; what is not a number counts as 0.
uint8_t Byte(long double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<uint8_t>(static_cast<int64_t>(std::fmod(std::trunc(value), 65536.0L)));
}

uint8_t Combine(uint8_t k, uint8_t v) {
  // Gives k + v - k * v / 255, with a multiply and shift for the division: 128 with 128 gives 191,
  // and 0 leaves the other value unchanged.
  return static_cast<uint8_t>((((255u - v) * k + 255u * v) * 32897u) >> 23);
}

}  // namespace

ClockSweep::ClockSweep(double angle, int32_t fadePercent, bool ccw, float t, int32_t width, int32_t height)
    : counterClockwise(ccw), halfWidth(width / 2), halfHeight(height / 2) {
  start = static_cast<long double>(angle) * kDegree;
  if (ccw) start = kTurn - start;
  // Brought into the range atan2 returns: 270 degrees becomes about -1.571.
  if (start > kPi) start -= kTurn;
  fade = static_cast<long double>(fadePercent) * kFadePercent;
  // lo runs from -fade at t 0 to kTurn at t 1, so the band begins wholly before the sweep and ends
  // past it.
  lo = (fade + kTurn) * static_cast<long double>(t) - fade;
  hi = lo + fade;
}

uint8_t ClockSweep::StartWeight(int32_t column, int32_t row) const {
  const long double x = column - halfWidth;
  const long double y = row - halfHeight;
  long double minU = INFINITY;
  long double maxU = -INFINITY;
  long double minW = INFINITY;
  long double maxW = -INFINITY;
  for (long double cornerX : {x + 0.5L, x + 1.5L}) {
    for (long double cornerY : {y + 0.5L, y + 1.5L}) {
      long double theta = std::atan2(counterClockwise ? -cornerX : cornerX, cornerY);
      if (theta < start) theta += kTurn;
      const long double u = theta - start;
      const long double w = u > kPi ? u - kTurn : u;
      minU = std::min(minU, u);
      maxU = std::max(maxU, u);
      minW = std::min(minW, w);
      maxW = std::max(maxW, w);
    }
  }
  if (maxU < lo) return 0;
  if (minU > hi) return 255;
  uint8_t k = 0;
  uint8_t s = 255;
  // The pixel straddles the start ray and begins with the share lying before it: corners from
  // -0.01 to 0.03 give 255 - 191.25, cut to 63.
  const bool seam = minW < 0 && 0 < maxW && maxW - minW <= kPi;
  if (seam) k = s = Byte(255 - 255 * maxW / (maxW - minW));
  if (fade != 0 && lo < 0 && 0 < hi) {
    if (minU >= lo) k = Combine(k, Byte(255 * (minU - lo) / fade));
  } else if (fade != 0 && hi >= kTurn) {
    const long double d = maxU > kPi ? minW + kTurn - lo : minU - lo;
    if (d > 0) k = static_cast<uint8_t>((Byte(255 * d / fade) * uint32_t{s} * 32897u) >> 23);
  } else if (fade != 0) {
    if (!seam && minU >= lo) k = Combine(k, Byte(255 * (minU - lo) / fade));
  } else if (!(minW < 0 && 0 < maxW && hi < kTurn)) {
    k = Combine(k, Byte(255 * (maxU - hi) / (maxU - minU)));
  }
  return k;
}
