/*
 * Reads integers and decimals from text, stopping at the first character that does not fit instead
 * of reporting an error. The separators come from GetSeparatorChar on each call, and ScanValue
 * picks the reader from a printf-like format.
 */
#include "framework/core/base/NumberScan.h"

#include <cmath>
#include <cstring>

#include "framework/core/base/FormatText.h"

namespace {

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') {
    ++p;
  }
  return p;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'z') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'Z') {
    return c - 'A' + 10;
  }
  // Above the highest digit value, 35, so the terminator and punctuation end a number in any base
  // up to 36.
  return 99;
}

// Accumulates unsigned so that overlong numbers wrap instead of overflowing.
template <typename Signed, typename Unsigned>
Signed StrToInteger(const char* text, int base, bool groupsAllowed, int* used) {
  const char* p = SkipBlanks(text ? text : "");
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') {
    ++p;
  }
  char group = static_cast<char>(GetSeparatorChar(1));
  Unsigned value = 0;
  for (;; ++p) {
    // Separators are skipped wherever they stand; their spacing is not checked.
    if (groupsAllowed && *p == group) {
      continue;
    }
    int digit = DigitValue(*p);
    if (digit >= base) {
      break;
    }
    value = value * static_cast<Unsigned>(base) + static_cast<Unsigned>(digit);
  }
  // Null text reports 0 characters used.
  if (used) {
    *used = static_cast<int>(p - (text ? text : p));
  }
  // Negating while unsigned keeps the lowest value well defined. In 32 bits "4294967297" wraps to
  // 1.
  return static_cast<Signed>(negative ? Unsigned{0} - value : value);
}

}  // namespace

double StrToDouble(const char* text, bool groupsAllowed, int* used) {
  const char* start = text ? text : "";
  const char* p = SkipBlanks(start);
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') {
    ++p;
  }
  char point = static_cast<char>(GetSeparatorChar(0));
  char group = static_cast<char>(GetSeparatorChar(1));
  // Digits gather as one whole number while exponent counts the places after the point: "12.34"
  // becomes 1234 and -2.
  long double digits = 0;
  int exponent = 0;
  bool afterPoint = false;
  for (;; ++p) {
    if (*p >= '0' && *p <= '9') {
      digits = digits * 10 + (*p - '0');
      exponent -= afterPoint;
    } else if (*p == point && !afterPoint) {
      afterPoint = true;
    } else if (*p == group && groupsAllowed) {
      continue;
    } else {
      break;
    }
  }
  // A letter with no digits after it still counts as used and adds an exponent of 0.
  if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
    ++p;
    bool negativeExponent = *p == '-';
    if (*p == '-' || *p == '+') {
      ++p;
    }
    int given = 0;
    while (*p >= '0' && *p <= '9') {
      // Growth stops at 100000 or more, so a long exponent cannot overflow the int; the remaining
      // digits are still consumed.
      given = given < 100000 ? given * 10 + (*p - '0') : given;
      ++p;
    }
    // Both exponents add up: "1.5e3" has 15 with -1 + 3, so 15 * 100 = 1500.
    exponent += negativeExponent ? -given : given;
  }
  if (used) {
    *used = static_cast<int>(p - start);
  }
  // Dividing by an exact power of ten rounds better than multiplying by an
  // inexact negative one.
  if (exponent < 0) {
    digits /= std::pow(10.0L, static_cast<long double>(-exponent));
  } else if (exponent > 0) {
    digits *= std::pow(10.0L, static_cast<long double>(exponent));
  }
  return static_cast<double>(negative ? -digits : digits);
}

int32_t StrToLong(const char* text, int base, bool groupsAllowed, int* used) {
  return StrToInteger<int32_t, uint32_t>(text, base, groupsAllowed, used);
}

int64_t StrToInt64(const char* text, int base, bool groupsAllowed, int* used) {
  return StrToInteger<int64_t, uint64_t>(text, base, groupsAllowed, used);
}

int ScanValue(const char* text, const char* format, void* destination) {
  if (!format || (format[0] != '$' && format[0] != '%')) {
    return 0;
  }
  bool groups = format[0] == '$';
  // Finds the first conversion character, passing over width, precision and size letters such as
  // l. The characters *, comma, c and s are in the set so that they stop the search and end in the
  // default case, storing nothing.
  const char* conversion = std::strpbrk(format + 1, "*,EGXcdefgiosux");
  if (!conversion) {
    return 0;
  }
  switch (*conversion) {
    case 'd':
    case 'i':
    case 'u':
      *static_cast<int32_t*>(destination) = StrToLong(text, 10, groups, nullptr);
      // Answers 1 even when the text held no digits; the stored value is then 0.
      return 1;
    case 'o':
      *static_cast<int32_t*>(destination) = StrToLong(text, 8, groups, nullptr);
      return 1;
    case 'X':
    case 'x':
      *static_cast<int32_t*>(destination) = StrToLong(text, 16, groups, nullptr);
      return 1;
    case 'E':
    case 'G':
    case 'e':
    case 'f':
    case 'g':
      *static_cast<double*>(destination) = StrToDouble(text, groups, nullptr);
      return 1;
    default:
      return 0;
  }
}
