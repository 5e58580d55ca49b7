// A span of time as a signed 64-bit count of nanoseconds.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"

class TimeSpan {
 public:
  static constexpr int64_t kNsPerMillisecond = 1000000;
  static constexpr int64_t kNsPerSecond = 1000000000;
  static constexpr int64_t kNsPerMinute = 60 * kNsPerSecond;
  static constexpr int64_t kNsPerHour = 60 * kNsPerMinute;
  static constexpr int64_t kNsPerDay = 24 * kNsPerHour;

  TimeSpan() = default;
  explicit TimeSpan(int64_t ns) : nanoseconds(ns) {}
  // Truncated toward zero.
  explicit TimeSpan(double ns);
  virtual ~TimeSpan() = default;

  void Set(uint32_t days, uint32_t hours, uint32_t minutes, uint32_t seconds, uint32_t milliseconds);

  TimeSpan& operator+=(const TimeSpan& other);
  TimeSpan& operator-=(const TimeSpan& other);

  // Styles: 0 "hh:mm:ss" (hours of the day), 1 "hh:mm:ss.mmm", 2 seconds
  // with 3 decimals and "s", 3 whole milliseconds and "ms". 0x30002 for others.
  static int32_t Format(String& out, double ns, int style);
  // Reads what the style of the same number writes (modes 0 and 1); any other
  // mode answers 0x30002. The span is 0 before reading.
  int32_t Parse(const char* text, int mode);

  int64_t nanoseconds = 0;
};

TimeSpan operator+(const TimeSpan& a, const TimeSpan& b);
TimeSpan operator-(const TimeSpan& a, const TimeSpan& b);
bool operator<(const TimeSpan& a, const TimeSpan& b);
bool operator<=(const TimeSpan& a, const TimeSpan& b);
bool operator>=(const TimeSpan& a, const TimeSpan& b);
bool operator!=(const TimeSpan& a, const TimeSpan& b);
