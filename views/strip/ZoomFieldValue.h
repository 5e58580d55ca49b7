// The value of a document window's zoom field, in percent: stepping
// through the preset zooms and the field's range.
#pragma once

#include <cstdint>

constexpr double kZoomFieldMin = 5.0;
constexpr double kZoomFieldMax = 6400.0;

// n < 0 the preset before, n > 0 the preset after the value (percent), 0
// the value itself; then 0 means 100 and the result is kept in the range.
double StepZoomFieldValue(double percent, int32_t n);
// The zoom in ten-thousandths that the field sends to its window
// (pointer-sized, as it travels in an LPARAM).
int64_t ZoomFieldMessageValue(double percent);
