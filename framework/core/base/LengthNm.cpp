/*
 * Converts between typed text and a length in nanometres. Parse scales the number it reads up to
 * nanometres, while FormatLength divides by the same per-unit constants, so both directions agree
 * on the size of a unit.
 */
#include "framework/core/base/LengthNm.h"

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/NumberScan.h"
#include "framework/core/base/Truncate.h"

namespace {
constexpr char kWholeFormat[] = "%d";
constexpr char kWholeGroupedFormat[] = "$d";
constexpr char kInchesFormat[] = "%2.2f";
constexpr char kInchesMarkedFormat[] = "%2.2f\"";
}  // namespace

LengthNm::LengthNm(double nm) : nanometres(TruncToInt64(nm)) {}

LengthNm LengthNm::FromInt64(int64_t nm) {
  LengthNm length;
  length.nanometres = nm;
  return length;
}

// The length is cleared first, so an unknown unit leaves 0 rather than the old value.
int32_t LengthNm::Parse(const char* text, int unit) {
  nanometres = 0;
  switch (unit) {
    case kMillimetres:
      // The 64-bit constant widens the product; only the number read is limited to 32 bits.
      nanometres = StrToLong(text, 10, true, nullptr) * kNmPerMm;
      return 0;
    case kCentimetres:
      nanometres = StrToLong(text, 10, true, nullptr) * kNmPerCm;
      return 0;
    case kInches:
      // A decimal count is scaled before truncation, so "1.5" gives 38100000.
      nanometres = TruncToInt64(StrToDouble(text, true, nullptr) * static_cast<double>(kNmPerInch));
      return 0;
    default:
      return kStatusBadArgument;
  }
}

int32_t FormatLength(String& out, double nanometres, int unit, int flag) {
  switch (unit) {
    case LengthNm::kMillimetres:
    case LengthNm::kCentimetres: {
      double perUnit = static_cast<double>(unit == LengthNm::kMillimetres ? LengthNm::kNmPerMm : LengthNm::kNmPerCm);
      // The fraction is dropped, not rounded: 25900000 nm shows as 25 mm. The %d conversion needs
      // the int argument.
      out.Format(flag ? kWholeGroupedFormat : kWholeFormat, TruncToInt32(nanometres / perUnit));
      return 0;
    }
    case LengthNm::kInches:
      out.Format(flag ? kInchesMarkedFormat : kInchesFormat, nanometres / static_cast<double>(LengthNm::kNmPerInch));
      return 0;
    default:
      return kStatusBadArgument;
  }
}
