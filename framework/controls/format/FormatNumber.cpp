/*
 * Turns a double into text by the kind in a format code, and reads such text back. FormatNumber
 * picks the grouping settings for editing or display, settles NF_MEMORY to a concrete unit, and
 * formats through a conversion that may itself be built from the number of decimals. ParseNumber
 * covers the kinds that can be typed and returns the value in its stored unit, which is
 * nanoseconds for times and nanometres for lengths. Both refuse an unknown kind before touching
 * the output.
 */
#include "framework/controls/format/FormatNumber.h"

#include <algorithm>
#include <cmath>

#include "framework/controls/format/NumberFormatCode.h"
#include "framework/core/base/DurationText.h"
#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/LengthNm.h"
#include "framework/core/base/NumberGrouping.h"
#include "framework/core/base/NumberScan.h"
#include "framework/core/base/TimeSpan.h"
#include "framework/core/base/Truncate.h"

namespace {

// These templates are formatted twice: with 2 decimals the first pass makes "%.2lf", and the
// second turns 3.14159 into "3.14". Doubled signs survive the first pass as single ones, so the
// percent template's four end as one in the text. A conversion starting with $ is the grouped
// form.
constexpr char kFixedConversion[] = "%%.%dlf";
constexpr char kFixedGroupedConversion[] = "$$.%dlf";
constexpr char kPercentConversion[] = "%%.%dlf%%%%";
constexpr char kPercentGroupedConversion[] = "$$.%dlf%%%%";
// The decimals serve as the minimum width here: 6 gives "%06X", so 255 becomes 0000FF.
constexpr char kHexConversion[] = "%%0%dX";
constexpr char kPercentSign[] = "%";
constexpr char kRgbFormat[] = "R: %d%, G: %d%, B: %d";
constexpr char kRgbGroupedFormat[] = "R: $d%, G: $d%, B: $d";
constexpr char kElapsedSeconds[] = "%%.%df seconds";
constexpr char kElapsedMinutes[] = "%%d minutes and %%.%df seconds";
constexpr char kElapsedHours[] = "%%d hours, %%d minutes and %%.%df seconds";
constexpr char kElapsedDays[] = "%%d days, %%d hours, %%d minutes and %%.%df seconds";
constexpr char kIntFormat[] = "%d";
constexpr char kPixelsFormat[] = "%d";
constexpr char kPixelsGroupedFormat[] = "$d";
constexpr char kBytesFormat[] = "%I64d bytes";
constexpr char kBytesGroupedFormat[] = "$I64d bytes";
constexpr char kKilobytesFormat[] = "%I64d kb";
constexpr char kKilobytesGroupedFormat[] = "$I64d kb";
constexpr char kMegabytesFormat[] = "%.1f Mb";
constexpr char kMegabytesGroupedFormat[] = "$.1f Mb";

// Limits in bytes for NF_MEMORY: 99999 stays in bytes, 100000 shows as 97 kb, and from 10485760 on
// the text is in Mb, starting at 10.0.
constexpr double kMemoryKilobytesFrom = 100000;
constexpr double kMemoryMegabytesFrom = 10485760;

constexpr double kSecondsPerMinute = 60;
constexpr double kSecondsPerHour = 3600;
constexpr double kSecondsPerDay = 86400;

// A conversion for the value, built from a template that takes the decimals.
String Conversion(const char* pattern, int decimals) {
  String conversion;
  // A negative count would spoil the conversion, so it is taken as 0.
  conversion.Format(pattern, decimals < 0 ? 0 : decimals);
  return conversion;
}

// Integer digits of a value of at least 1; 0 below 1.
int IntegerDigits(double value) {
  int digits = 0;
  // 1234.5 takes four rounds to fall below 1, giving 4. Infinity would never get there, hence the
  // isfinite test.
  while (value >= 1.0 && std::isfinite(value)) {
    value *= 0.1;
    ++digits;
  }
  return digits;
}

void FormatElapsed(String& out, double seconds, int decimals) {
  // 3725 seconds leave 5 as the seconds and 125 / 60, cut to 2, as the minutes; with no decimals
  // the text is "1 hours, 2 minutes and 5 seconds".
  double secondsOfMinute = std::fmod(seconds, kSecondsPerMinute);
  int32_t minutesOfHour = TruncToInt32(std::fmod(seconds, kSecondsPerHour) / kSecondsPerMinute);
  // The limits belong to the smaller unit: exactly 60 reads as 60 seconds, and exactly 3600 as 60
  // minutes and 0 seconds.
  if (seconds <= kSecondsPerMinute) {
    out.Format(Conversion(kElapsedSeconds, decimals), seconds);
  } else if (seconds <= kSecondsPerHour) {
    out.Format(Conversion(kElapsedMinutes, decimals), TruncToInt32(seconds / kSecondsPerMinute), secondsOfMinute);
  } else if (seconds <= kSecondsPerDay) {
    out.Format(Conversion(kElapsedHours, decimals), TruncToInt32(seconds / kSecondsPerHour), minutesOfHour,
               secondsOfMinute);
  } else {
    int32_t hoursOfDay = TruncToInt32(std::fmod(seconds, kSecondsPerDay) / kSecondsPerHour);
    out.Format(Conversion(kElapsedDays, decimals), TruncToInt32(seconds / kSecondsPerDay), hoursOfDay,
               minutesOfHour, secondsOfMinute);
  }
}

}  // namespace

int32_t FormatNumber(String& out, double value, uint32_t code, int decimals) {
  uint32_t kind = code & NF_CODE_MASK;
  // NF_MEMORY is the highest kind. A refused code leaves out as it was.
  if (kind > NF_MEMORY) {
    return kStatusBadFormatCode;
  }
  const NumberGrouping& settings = GetNumberGrouping();
  // Each option exists twice, once for text in an edit and once for display only.
  bool edit = (code & NF_EDIT) != 0;
  bool general = edit ? settings.editCommas : settings.displayCommas;
  bool colour = edit ? settings.color16EditCommas : settings.color16DisplayCommas;
  bool inchQuote = edit ? settings.inchesEditQuotes : settings.inchesDisplayQuotes;
  bool memory = edit ? settings.memoryEditCommas : settings.memoryDisplayCommas;
  if (kind == NF_MEMORY) {
    // Replaced before the switch, which therefore needs no case for NF_MEMORY.
    kind = value < kMemoryKilobytesFrom ? NF_BYTES : value < kMemoryMegabytesFrom ? NF_KB : NF_MB;
  }
  String text;
  switch (kind) {
    case NF_PLAIN:
    case NF_FIXED: {
      int places = kind == NF_PLAIN ? 0 : decimals;
      if (code & NF_SIGNIFICANT) {
        // The decimals count all digits here: with 4, 12.3456 keeps two places and gives 12.35,
        // while 12345.6 keeps none and gives 12346.
        places = std::max(0, places - IntegerDigits(value));
      }
      text.Format(Conversion(general ? kFixedGroupedConversion : kFixedConversion, places), value);
      if (code & NF_UNITS) {
        text += kPercentSign;
      }
      break;
    }
    case NF_COLOR16:
      text.Format(Conversion(colour ? kFixedGroupedConversion : kFixedConversion, 0), value);
      break;
    case NF_HEX:
      text.Format(Conversion(kHexConversion, decimals), TruncToInt32(value));
      break;
    case NF_PERCENT:
      // The value is already in percent and is not multiplied: 12.5 shows as 12.5 with the sign.
      text.Format(Conversion(colour ? kPercentGroupedConversion : kPercentConversion, decimals), value);
      break;
    case NF_RGB: {
      int32_t rgb = TruncToInt32(value);
      // Red is the lowest byte: 0x804020 gives 32, 64 and 128.
      text.Format(colour ? kRgbGroupedFormat : kRgbFormat, rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
      break;
    }
    case NF_ELAPSED:
      // This kind takes plain seconds, unlike NF_SECONDS, whose values ParseNumber scales to
      // nanoseconds.
      FormatElapsed(text, value, decimals);
      break;
    case NF_SECONDS:
      FormatSecondsText(text, value, general);
      break;
    case NF_MILLISECONDS:
      FormatMillisecondsText(text, value, general);
      break;
    case NF_TIMECODE:
    case NF_TIMECODE_MS:
      TimeSpan::Format(text, value, kind == NF_TIMECODE ? 0 : 1);
      break;
    case NF_INT:
      text.Format(kIntFormat, TruncToInt32(value));
      break;
    case NF_PIXELS:
      text.Format(general ? kPixelsGroupedFormat : kPixelsFormat, TruncToInt32(value));
      break;
    case NF_MM:
    case NF_CM:
      FormatLength(text, value, kind == NF_MM ? LengthNm::kMillimetres : LengthNm::kCentimetres, general);
      break;
    case NF_INCHES:
      // Inches follow their own quotes setting in place of the general one.
      FormatLength(text, value, LengthNm::kInches, inchQuote);
      break;
    case NF_BYTES:
      text.Format(memory ? kBytesGroupedFormat : kBytesFormat, TruncToInt64(value));
      break;
    case NF_KB:
      // Kilobytes are cut to a whole number, whereas megabytes keep one decimal.
      text.Format(memory ? kKilobytesGroupedFormat : kKilobytesFormat, TruncToInt64(value * (1.0 / 1024)));
      break;
    case NF_MB:
      text.Format(memory ? kMegabytesGroupedFormat : kMegabytesFormat, value * (1.0 / 1048576));
      break;
  }
  out = text;
  return 0;
}

int32_t ParseNumber(const char* text, double* out, uint32_t code) {
  double number = 0;
  int32_t whole = 0;
  switch (code & NF_CODE_MASK) {
    case NF_PLAIN:
    case NF_FIXED:
    case NF_COLOR16:
    case NF_PERCENT:
    case NF_INT:
    case NF_PIXELS:
      // The $ form is used whatever the grouping settings say, as the text may have been shown
      // with grouping.
      ScanValue(text, "$lf", &number);
      *out = number;
      return 0;
    case NF_HEX:
      ScanValue(text, "$x", &whole);
      *out = whole;
      return 0;
    case NF_SECONDS:
      // Typed seconds are scaled to the stored unit, so 1.5 becomes 1.5 times kNsPerSecond.
      ScanValue(text, "$.3lf", &number);
      *out = number * TimeSpan::kNsPerSecond;
      return 0;
    case NF_MILLISECONDS:
      ScanValue(text, "$lf", &number);
      *out = number * TimeSpan::kNsPerMillisecond;
      return 0;
    case NF_TIMECODE:
    case NF_TIMECODE_MS: {
      TimeSpan span;
      // The 0 or 1 must match what FormatNumber passes to TimeSpan::Format for the same kind.
      span.Parse(text, (code & NF_CODE_MASK) == NF_TIMECODE ? 0 : 1);
      *out = static_cast<double>(span.nanoseconds);
      return 0;
    }
    case NF_MM:
    case NF_CM:
    case NF_INCHES: {
      LengthNm length;
      // The difference serves as the unit number, 0 for NF_MM; it relies on the three length kinds
      // being consecutive and in the order of LengthNm's units.
      length.Parse(text, static_cast<int>((code & NF_CODE_MASK) - NF_MM));
      *out = static_cast<double>(length.nanometres);
      return 0;
    }
    default:
      // NF_RGB, NF_ELAPSED and the byte kinds can be shown but not read; out stays untouched,
      // which lets NumEdit keep its value.
      return kStatusBadFormatCode;
  }
}
