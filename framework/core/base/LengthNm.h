// A length as a signed 64-bit count of nanometres, and its texts in
// millimetres, centimetres and inches.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"

class LengthNm {
 public:
  static constexpr int64_t kNmPerMm = 1000000;
  static constexpr int64_t kNmPerCm = 10000000;
  static constexpr int64_t kNmPerInch = static_cast<int64_t>(10000000 * 2.54);

  enum Unit { kMillimetres = 0, kCentimetres = 1, kInches = 2 };

  LengthNm() = default;
  // Truncated toward zero.
  explicit LengthNm(double nm);
  virtual ~LengthNm() = default;
  static LengthNm FromInt64(int64_t nm);

  // Units 0 and 1 read a whole number, 2 a decimal one; digit groups are
  // allowed. 0x30002 (length 0) for another unit.
  int32_t Parse(const char* text, int unit);

  int64_t nanometres = 0;
};
static_assert(LengthNm::kNmPerInch == 25400000);

// Whole mm or cm (flag: digit groups), or inches with 2 decimals (flag: the
// inch mark after them); 0x30002 for another unit.
int32_t FormatLength(String& out, double nanometres, int unit, int flag);
