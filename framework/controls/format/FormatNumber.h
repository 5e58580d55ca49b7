// Every number shown or typed as text goes through this pair: a double to
// text by a format code (NumberFormatCode.h) and back. Digit grouping follows
// the user's NumberGrouping.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"

// 0, or 0xa0002 (out unchanged) for a code above NF_MEMORY.
int32_t FormatNumber(String& out, double value, uint32_t code, int decimals);
// 0, or 0xa0002 (out unchanged) for the codes that have no reading: colours,
// elapsed times and memory sizes.
int32_t ParseNumber(const char* text, double* out, uint32_t code);
