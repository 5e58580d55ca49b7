// FILETIME counts 100-nanosecond steps since 1601-01-01 UTC.
#pragma once

#include <time.h>

#include "platform/types.h"

namespace platform {

FILETIME FileTimeFromUnix(const struct timespec& time);
// False when the file time lies beyond what time_t holds.
bool UnixFromFileTime(const FILETIME& fileTime, struct timespec* time);

}  // namespace platform
