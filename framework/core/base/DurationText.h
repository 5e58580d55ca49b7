// The seconds and milliseconds texts of a span of nanoseconds, shared by the
// time spans and the number formatter.
#pragma once

#include "framework/core/base/String.h"

// Seconds with 3 decimals.
void FormatSecondsText(String& out, double nanoseconds, bool grouped);
// Whole milliseconds, truncated toward zero.
void FormatMillisecondsText(String& out, double nanoseconds, bool grouped);
