// The zoom levels of a view: the 22 presets, the free steps (1/n below 1,
// integers above) and the clamp every zoom passes through.
#pragma once

#include <cstdint>

constexpr float kMinZoom = 0.05f;
constexpr float kMaxZoom = 64.0f;
constexpr int32_t kPresetZoomCount = 22;

const float* GetPresetZoomTable();
// NaN becomes 1.0; anything not above the minimum the minimum, anything not
// below the maximum the maximum.
float ClampZoom(float zoom);
float PresetZoomIn(float zoom);
float PresetZoomOut(float zoom);
float FreeZoomIn(float zoom);
float FreeZoomOut(float zoom);
// The preset steps when `presets` is set (the user's choice), else the free ones.
float NextZoomIn(float zoom, bool presets);
float NextZoomOut(float zoom, bool presets);
