/*
 * Scales nanoseconds and leaves the text to String::Format, where a format starting with '$'
 * instead of '%' asks for grouped digits.
 */
#include "framework/core/base/DurationText.h"

#include "framework/core/base/Truncate.h"

namespace {
constexpr char kSecondsFormat[] = "%.3f";
constexpr char kSecondsGroupedFormat[] = "$.3f";
constexpr char kMillisecondsFormat[] = "%d";
constexpr char kMillisecondsGroupedFormat[] = "$d";
}  // namespace

void FormatSecondsText(String& out, double nanoseconds, bool grouped) {
  // 1234567890000 ns gives 1234.568, or 1,234.568 when grouped.
  out.Format(grouped ? kSecondsGroupedFormat : kSecondsFormat, nanoseconds / 1000000000.0);
}

void FormatMillisecondsText(String& out, double nanoseconds, bool grouped) {
  // 1999999 ns gives 1, not 2.
  out.Format(grouped ? kMillisecondsGroupedFormat : kMillisecondsFormat, TruncToInt32(nanoseconds / 1000000.0));
}
