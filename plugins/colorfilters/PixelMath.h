// Exact integer steps the colour filters share.
#pragma once

#include <cmath>
#include <cstdint>

constexpr uint32_t kChannelMax = 65535;

// Floor division of an unsigned 32-bit product by 65535.
constexpr uint32_t Div65535(uint32_t value) { return value / kChannelMax; }
// The same by add and shift, which vector loops take; exact up to
// 65535 x 65535 + 65534, which the mix of two channels never passes.
constexpr uint32_t Div65535Fast(uint32_t value) { return (value + (value >> 16) + 1) >> 16; }

// Whether the processor runs the AVX2 loops some filters keep beside their
// portable ones.
inline bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// Whether it runs the AVX-512 loops (with byte and word lanes and the
// narrower registers' masks) that a few filters keep beside those.
inline bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl");
  return has;
}

// A double result as a channel: truncated toward zero, clamped, and NaN as 0,
// so no conversion of an out-of-range double is ever made.
inline uint16_t TruncToChannel(double value) {
  if (!(value > 0.0)) return 0;
  if (value >= 65535.0) return 65535;
  return static_cast<uint16_t>(value);
}

// Truncation toward zero into [low, high]; NaN gives low.
inline int32_t TruncClamped(double value, int32_t low, int32_t high) {
  if (std::isnan(value) || value <= low) return low;
  if (value >= high) return high;
  return static_cast<int32_t>(value);
}
