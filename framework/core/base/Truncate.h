// Conversions of doubles to integers toward zero that stay defined for values
// out of range: they saturate, and NaN gives 0.
#pragma once

#include <cstdint>

inline int64_t TruncToInt64(double value) {
  if (!(value == value)) {
    return 0;
  }
  if (value >= 9223372036854775807.0) {
    return INT64_MAX;
  }
  if (value <= -9223372036854775808.0) {
    return INT64_MIN;
  }
  return static_cast<int64_t>(value);
}

// The 32-bit conversion the texts print: the low 32 bits of the 64-bit one.
inline int32_t TruncToInt32(double value) { return static_cast<int32_t>(TruncToInt64(value)); }
