/*
 * Works out the next zoom level up or down, either from a fixed table or by whole-number steps and
 * reciprocals. Each step function ends in ClampZoom, so at either limit a further step stays
 * there.
 */
#include "views/render/ZoomSteps.h"

#include <cmath>

namespace {

// 0.333 is the stored single-precision value, not one third.
constexpr float kPresets[kPresetZoomCount] = {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.333f, 0.5f, 0.75f,
                                              1.0f,  2.0f, 3.0f,  4.0f, 5.0f,  7.5f,   10.0f, 12.0f,
                                              14.0f, 16.0f, 24.0f, 32.0f, 48.0f, 64.0f};

// Half the minimum zoom: below it the free steps jump to the minimum.
constexpr float kFreeThreshold = 0.025f;

}  // namespace

const float* GetPresetZoomTable() { return kPresets; }

float ClampZoom(float zoom) {
  // NaN fails both comparisons below, so without this test it would be returned unchanged.
  if (std::isnan(zoom)) return 1.0f;
  if (zoom <= kMinZoom) return kMinZoom;
  if (zoom >= kMaxZoom) return kMaxZoom;
  return zoom;
}

float PresetZoomIn(float zoom) {
  for (float preset : kPresets) {
    // The 0.01 tolerance treats a zoom close to a preset as that preset: 0.995 steps to 2.0, not
    // to 1.0.
    if (preset > zoom + 0.01f) return ClampZoom(preset);
  }
  return ClampZoom(zoom);
}

float PresetZoomOut(float zoom) {
  for (int32_t i = 0; i < kPresetZoomCount; ++i) {
    if (zoom - 0.01f <= kPresets[i]) return ClampZoom(kPresets[i == 0 ? 0 : i - 1]);
  }
  return ClampZoom(zoom);
}

float FreeZoomIn(float zoom) {
  float next;
  if (zoom >= 1.0f) {
    next = std::floor(zoom) + 1.0f;
  } else if (zoom >= kFreeThreshold) {
    // Below 1 the step goes to the next smaller whole divisor: 0.4 gives 2.5, rounded up to 3,
    // less 1, so 1/2.
    float d = std::ceil(1.0f / zoom) - 1.0f;
    next = d <= 0.0f ? kMaxZoom : 1.0f / d;
    if (next > 1.0f) next = std::floor(next);
  } else {
    next = kMinZoom;
  }
  return ClampZoom(next);
}

float FreeZoomOut(float zoom) {
  float next;
  if (zoom > 1.0f) {
    next = std::ceil(zoom) - 1.0f;
  } else if (zoom >= kFreeThreshold) {
    // Taking off 0.0005 pushes the reciprocal just past a whole number, so rounding cannot leave
    // the zoom where it is: 0.5 gives about 2.002, then 3, so 1/3.
    next = 1.0f / (std::floor(1.0f / (zoom - 0.0005f)) + 1.0f);
  } else {
    next = kMinZoom;
  }
  return ClampZoom(next);
}

float NextZoomIn(float zoom, bool presets) { return presets ? PresetZoomIn(zoom) : FreeZoomIn(zoom); }

float NextZoomOut(float zoom, bool presets) { return presets ? PresetZoomOut(zoom) : FreeZoomOut(zoom); }
