/*
 * Converts between Unix times and FILETIME by shifting the epoch and changing the unit.
 */
#include "kernel/FileTimes.h"

namespace platform {

namespace {
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr int64_t kTicksPerSecond = 10000000;
}  // namespace

FILETIME FileTimeFromUnix(const struct timespec& time) {
  // Unix time 0 gives 116444736000000000 ticks; nanoseconds below 100 are dropped.
  int64_t ticks = (static_cast<int64_t>(time.tv_sec) + kSecondsFrom1601To1970) * kTicksPerSecond + time.tv_nsec / 100;
  // Times before 1601 become 0.
  if (ticks < 0) ticks = 0;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32)};
}

bool UnixFromFileTime(const FILETIME& fileTime, struct timespec* time) {
  uint64_t ticks = (static_cast<uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
  if (ticks > static_cast<uint64_t>(INT64_MAX)) return false;
  // The epoch shift comes after the division, so times before 1970 keep a non-negative tv_nsec.
  time->tv_sec = static_cast<time_t>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
  time->tv_nsec = static_cast<long>(ticks % kTicksPerSecond) * 100;
  return true;
}

}  // namespace platform
