// A message box with the system's text for an error number.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"

// With a format (one "%s"), the system text goes into it. An error number
// without a text shows the number itself. Answers the box's result.
int ShowSystemError(uint32_t error, const String* format);
