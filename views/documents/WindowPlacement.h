// The zoom and client size a new document window gets from the space the
// workspace leaves it, with the preferences' nonsense values made usable.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct PlacementLimits {
  int32_t availableWidth = 1;
  int32_t availableHeight = 1;
  int32_t largestWidth = 1;  // "ImageWin.WinSize" within the available size
  int32_t largestHeight = 1;
  float clientRatioX = 1.0f;
  float clientRatioY = 1.0f;
  float maxZoom = 1.0f;  // "ImageWin.Dynamic.MaxZoom"
};

struct PlacementResult {
  float zoom = 1.0f;
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
};

// Into (0, 1]; NaN and anything not above 0 become 1.
float ClampClientRatio(float ratio);
// Sizes below one pixel become one pixel, ratios and the zoom are clamped.
PlacementLimits SanitizeLimits(PlacementLimits limits);
// Zoom type 0: an integer zoom up to the largest automatic one for a small
// image, else the largest listed reduction that fits.
PlacementResult FitPlacement(int32_t imageWidth, int32_t imageHeight, const PlacementLimits& limits);
// Zoom type 3: the given zoom, the client within the shares of the workspace.
PlacementResult FixedZoomPlacement(int32_t imageWidth, int32_t imageHeight, float zoom,
                                   const PlacementLimits& limits);

// Where the next new document window goes in the workspace: the cascade
// position, which restarts at an edge and advances a step per window.
class CascadePlacement {
 public:
  // The rectangle moved to the cascade position, kept within the
  // workspace's left and top; then the position advances.
  RECT Place(RECT rect, const RECT& workspace);
  POINT Position() const { return m_position; }

 private:
  POINT m_position{0, 0};
};

// The limits a new window gets from the workspace client size, less the
// document window's frame and the given chrome, by the preferences.
PlacementLimits WorkspaceLimits(int32_t workspaceWidth, int32_t workspaceHeight, SIZE frame, SIZE chrome);
