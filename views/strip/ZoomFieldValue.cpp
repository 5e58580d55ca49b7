/*
 * Moves a percentage to the neighbouring preset zoom and keeps it in the field's range.
 */
#include "views/strip/ZoomFieldValue.h"

#include <cmath>

#include "views/render/ZoomSteps.h"

// Only the sign of n counts: 3 moves one preset, like 1. Beyond the last preset the value stays.
// NaN becomes 0, which with n = 0 ends as 100.
double StepZoomFieldValue(double percent, int32_t n) {
  if (std::isnan(percent)) percent = 0.0;
  if (n != 0) {
    const float* presets = GetPresetZoomTable();
    double zoom = percent / 100.0;
    double chosen = zoom;
    // Searching from the far end finds the nearest smaller preset, provided the table ascends.
    if (n < 0) {
      for (int32_t i = kPresetZoomCount - 1; i >= 0; --i) {
        if (double{presets[i]} < zoom) {
          chosen = presets[i];
          break;
        }
      }
    } else {
      for (int32_t i = 0; i < kPresetZoomCount; ++i) {
        if (double{presets[i]} > zoom) {
          chosen = presets[i];
          break;
        }
      }
    }
    percent = chosen * 100.0;
  }
  if (percent == 0.0) percent = 100.0;
  if (percent < kZoomFieldMin) return kZoomFieldMin;
  if (percent > kZoomFieldMax) return kZoomFieldMax;
  return percent;
}

int64_t ZoomFieldMessageValue(double percent) { return static_cast<int64_t>(percent * 0.01 * 10000.0); }
