// Conversions of the panes that never overflow: a double to the integer it
// stands for, limited to the type's range.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline int64_t SaturatedInt64(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 9223372036854775807.0;
  if (value >= kLimit) return std::numeric_limits<int64_t>::max();
  if (value <= -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// A rate, delay or resolution an owner gives: only positive finite numbers count.
inline bool IsUsablePositive(double value) { return std::isfinite(value) && value > 0; }
