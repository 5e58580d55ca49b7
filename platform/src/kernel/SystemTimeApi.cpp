/*
 * Turns POSIX clock readings into SYSTEMTIME, FILETIME and performance counter values. Time of day
 * comes from CLOCK_REALTIME, while the counter uses CLOCK_MONOTONIC, which does not jump when the
 * clock is set. Conversions between FILETIME and SYSTEMTIME pass through a timespec in UTC, and
 * SystemTimeFromTm fills the SYSTEMTIME in each case.
 */
#include <time.h>

#include "kernel/FileTimes.h"
#include "platform/kernel.h"

namespace {
// Ticks per second. One tick is one nanosecond, so the clock's value needs no scaling;
// QueryPerformanceCounter and QueryPerformanceFrequency have to agree on this number.
constexpr LONGLONG kCounterFrequency = 1000000000;

void SystemTimeFromTm(const struct tm& parts, long nanoseconds, SYSTEMTIME* time) {
  // struct tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
  time->wYear = static_cast<WORD>(parts.tm_year + 1900);
  time->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  time->wDay = static_cast<WORD>(parts.tm_mday);
  time->wHour = static_cast<WORD>(parts.tm_hour);
  time->wMinute = static_cast<WORD>(parts.tm_min);
  time->wSecond = static_cast<WORD>(parts.tm_sec);
  // Cut, not rounded: 999999999 nanoseconds give 999, so the field cannot reach 1000.
  time->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

void CurrentTime(bool local, SYSTEMTIME* time) {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm parts {};
  if (local) {
    // The _r forms write into parts instead of a static buffer shared between threads.
    localtime_r(&now.tv_sec, &parts);
  } else {
    gmtime_r(&now.tv_sec, &parts);
  }
  SystemTimeFromTm(parts, now.tv_nsec, time);
}
}  // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (count == nullptr) return FALSE;
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  count->QuadPart = static_cast<LONGLONG>(now.tv_sec) * kCounterFrequency + now.tv_nsec;
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (frequency == nullptr) return FALSE;
  frequency->QuadPart = kCounterFrequency;
  return TRUE;
}

void GetSystemTime(SYSTEMTIME* time) { CurrentTime(false, time); }

void GetLocalTime(SYSTEMTIME* time) { CurrentTime(true, time); }

void GetSystemTimeAsFileTime(FILETIME* time) {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  *time = platform::FileTimeFromUnix(now);
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime) {
  if (fileTime == nullptr || systemTime == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct timespec posixTime {};
  struct tm parts {};
  // Fails when the time cannot be expressed as a Unix time or as a calendar date; systemTime is
  // then left unwritten.
  if (!platform::UnixFromFileTime(*fileTime, &posixTime) || gmtime_r(&posixTime.tv_sec, &parts) == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SystemTimeFromTm(parts, posixTime.tv_nsec, systemTime);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime) {
  if (systemTime == nullptr || fileTime == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const SYSTEMTIME& t = *systemTime;
  // 1601 is the year FILETIME counts from. wDayOfWeek is neither checked nor used, since the date
  // alone fixes it.
  bool valid = t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
               t.wDay <= 31 && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
  struct tm parts {};
  parts.tm_year = t.wYear - 1900;
  parts.tm_mon = t.wMonth - 1;
  parts.tm_mday = t.wDay;
  parts.tm_hour = t.wHour;
  parts.tm_min = t.wMinute;
  parts.tm_sec = t.wSecond;
  // timegm reads the fields as UTC and writes the normalized date back into parts, which the next
  // test needs. As wDay is at most 31, a day past the month's end lands on a different number: 30
  // February 2023 becomes 2 March.
  time_t seconds = valid ? timegm(&parts) : 0;
  // timegm rolls 31 April over into May; such a date is invalid.
  if (!valid || parts.tm_mday != t.wDay) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct timespec posixTime {seconds, static_cast<long>(t.wMilliseconds) * 1000000};
  *fileTime = platform::FileTimeFromUnix(posixTime);
  return TRUE;
}
