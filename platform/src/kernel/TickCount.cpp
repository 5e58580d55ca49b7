/*
 * Reads milliseconds from the monotonic clock; the 32-bit count wraps after about 49.7 days.
 */
#include <time.h>

#include "platform/kernel.h"

ULONGLONG GetTickCount64() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<ULONGLONG>(now.tv_sec) * 1000u + static_cast<ULONGLONG>(now.tv_nsec) / 1000000u;
}

DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }
