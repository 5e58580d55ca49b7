/*
 * Converts between clock parts, text and a signed count of nanoseconds, which is the whole state
 * of a span. Set and the double constructor go through TruncToInt64 and so saturate, while the
 * operators work on the integers directly. Format is static and turns a given nanosecond value
 * into text; Parse splits clock text with String::GetField and stores the sum at the end.
 */
#include "framework/core/base/TimeSpan.h"

#include <cstring>

#include "framework/core/base/DurationText.h"
#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/NumberGrouping.h"
#include "framework/core/base/NumberScan.h"
#include "framework/core/base/Truncate.h"

namespace {

constexpr char kClockFormat[] = "%.2d:%.2d:%.2d";
constexpr char kClockMillisecondsFormat[] = "%.2d:%.2d:%.2d.%.3d";
constexpr char kSecondsUnit[] = "s";
constexpr char kMillisecondsUnit[] = "ms";

// One part of a clock text: whole units, wrapped at the next larger unit.
// Divides instead of multiplying by the reciprocal, which would show
// 0.3 s as 299 ms.
int32_t ClockPart(double ns, int64_t unit, int64_t wrap) {
  // The remainder is smaller than wrap, so the cast to 32 bits loses nothing. For 90 minutes the
  // hour part is 1.5 cut to 1, and the minute part is 90 % 60 = 30.
  return static_cast<int32_t>(TruncToInt64(ns / static_cast<double>(unit)) % wrap);
}

int32_t ReadField(const char* text) {
  int32_t value = StrToLong(text, 10, false, nullptr);
  return value < 0 ? 0 : value;
}

}  // namespace

TimeSpan::TimeSpan(double ns) : nanoseconds(TruncToInt64(ns)) {}

void TimeSpan::Set(uint32_t days, uint32_t hours, uint32_t minutes, uint32_t seconds, uint32_t milliseconds) {
  // Parts may exceed their usual range: 1 hour and 90 minutes give 9,000,000,000,000 ns. Adding as
  // doubles avoids integer overflow, but sums above 2^53 ns, about 104 days, may be rounded.
  double sum = static_cast<double>(days) * static_cast<double>(kNsPerDay) +
               static_cast<double>(hours) * static_cast<double>(kNsPerHour) +
               static_cast<double>(minutes) * static_cast<double>(kNsPerMinute) +
               static_cast<double>(seconds) * static_cast<double>(kNsPerSecond) +
               static_cast<double>(milliseconds) * static_cast<double>(kNsPerMillisecond);
  nanoseconds = TruncToInt64(sum);
}

TimeSpan& TimeSpan::operator+=(const TimeSpan& other) {
  nanoseconds += other.nanoseconds;
  return *this;
}

TimeSpan& TimeSpan::operator-=(const TimeSpan& other) {
  nanoseconds -= other.nanoseconds;
  return *this;
}

TimeSpan operator+(const TimeSpan& a, const TimeSpan& b) { return TimeSpan(a.nanoseconds + b.nanoseconds); }
TimeSpan operator-(const TimeSpan& a, const TimeSpan& b) { return TimeSpan(a.nanoseconds - b.nanoseconds); }
bool operator<(const TimeSpan& a, const TimeSpan& b) { return a.nanoseconds < b.nanoseconds; }
bool operator<=(const TimeSpan& a, const TimeSpan& b) { return a.nanoseconds <= b.nanoseconds; }
bool operator>=(const TimeSpan& a, const TimeSpan& b) { return a.nanoseconds >= b.nanoseconds; }
bool operator!=(const TimeSpan& a, const TimeSpan& b) { return a.nanoseconds != b.nanoseconds; }

int32_t TimeSpan::Format(String& out, double ns, int style) {
  // Hours wrap at 24, so 25 hours show as 01. For 3,723,004,000,000 ns the parts are 1, 2, 3 and
  // 4, and style 1 writes 01:02:03.004.
  int32_t hours = ClockPart(ns, kNsPerHour, 24);
  int32_t minutes = ClockPart(ns, kNsPerMinute, 60);
  int32_t seconds = ClockPart(ns, kNsPerSecond, 60);
  bool grouped = GetNumberGrouping().displayCommas;
  switch (style) {
    case 0:
      out.Format(kClockFormat, hours, minutes, seconds);
      return 0;
    case 1:
      out.Format(kClockMillisecondsFormat, hours, minutes, seconds, ClockPart(ns, kNsPerMillisecond, 1000));
      return 0;
    case 2:
      FormatSecondsText(out, ns, grouped);
      out += ' ';
      out += kSecondsUnit;
      return 0;
    case 3:
      FormatMillisecondsText(out, ns, grouped);
      out += ' ';
      out += kMillisecondsUnit;
      return 0;
    default:
      return kStatusBadArgument;
  }
}

int32_t TimeSpan::Parse(const char* text, int mode) {
  nanoseconds = 0;
  if (mode != 0 && mode != 1) {
    return kStatusBadArgument;
  }
  String fields(text);
  String hours;
  String minutes;
  String seconds;
  fields.GetField(0, ':', hours);
  // The kNs constants are 64-bit, so the products are too. Without a ':' the whole text is the
  // hours field; missing minutes or seconds add nothing.
  int64_t total = ReadField(hours) * kNsPerHour;
  if (fields.GetField(1, ':', minutes)) {
    total += ReadField(minutes) * kNsPerMinute;
  }
  if (fields.GetField(2, ':', seconds)) {
    total += ReadField(seconds) * kNsPerSecond;
    int point = seconds.FindChar('.');
    if (mode == 1 && point >= 0) {
      // The digits after the point are a count of milliseconds, as style 1 writes them: 004 adds 4
      // ms.
      total += static_cast<int64_t>(StrToLong(seconds.c_str() + point + 1, 10, false, nullptr)) * kNsPerMillisecond;
    }
  }
  nanoseconds = total;
  return 0;
}
