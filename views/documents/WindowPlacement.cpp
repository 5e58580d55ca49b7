/*
 * Works out the zoom and client size of a new document window and the spot where it opens.
 * WorkspaceLimits turns the workspace size and the preferences into limits, and FitPlacement or
 * FixedZoomPlacement turns limits and an image size into a result. Both sanitise the limits again,
 * so callers may pass raw ones. CascadePlacement alone keeps state between calls.
 */
#include "views/documents/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/preferences/FrameSettings.h"
#include "platform/window.h"
#include "views/render/ZoomSteps.h"

namespace {

// Sorted from largest to smallest, because FitPlacement takes the first entry that fits; the last
// one is also its fallback when none does.
constexpr float kReductions[] = {1.0f, 0.75f, 0.5f, 0.33f, 0.25f, 0.2f, 0.15f, 0.1f, 0.05f};

int32_t Truncated(double value) {
  // The negated test also catches NaN. Converting NaN or a value beyond int32_t is undefined,
  // hence this test and the cap below.
  if (!(value > 0.0)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  return static_cast<int32_t>(value);
}

}  // namespace

float ClampClientRatio(float ratio) {
  if (!(ratio > 0.0f)) return 1.0f;
  return std::min(ratio, 1.0f);
}

PlacementLimits SanitizeLimits(PlacementLimits limits) {
  // The available sizes are raised to 1 first because they are the upper bounds of the clamps
  // below, and std::clamp needs a low bound no greater than the high one.
  limits.availableWidth = std::max(limits.availableWidth, 1);
  limits.availableHeight = std::max(limits.availableHeight, 1);
  limits.largestWidth = std::clamp(limits.largestWidth, 1, limits.availableWidth);
  limits.largestHeight = std::clamp(limits.largestHeight, 1, limits.availableHeight);
  limits.clientRatioX = ClampClientRatio(limits.clientRatioX);
  limits.clientRatioY = ClampClientRatio(limits.clientRatioY);
  limits.maxZoom = ClampZoom(limits.maxZoom);
  return limits;
}

PlacementResult FitPlacement(int32_t imageWidth, int32_t imageHeight, const PlacementLimits& given) {
  PlacementLimits limits = SanitizeLimits(given);
  double w = std::max(imageWidth, 1);
  double h = std::max(imageHeight, 1);
  double z;
  // A landscape image in a landscape workspace starts from the width, everything else from the
  // height. The other axis takes over when the size at that zoom exceeds its share of the
  // workspace and its own largest size gives no larger zoom.
  if (w > h && limits.availableWidth > limits.availableHeight) {
    z = limits.largestWidth / w;
    if (limits.availableHeight * double{limits.clientRatioY} < h * z && limits.largestHeight / h <= z) {
      z = limits.largestHeight / h;
    }
  } else {
    z = limits.largestHeight / h;
    if (limits.availableWidth * double{limits.clientRatioX} < w * z && limits.largestWidth / w <= z) {
      z = limits.largestWidth / w;
    }
  }
  PlacementResult result;
  if (z > 1.0) {
    // With a 100 x 80 image, a largest size of 640 x 480, 1000 x 700 available and ratios of 1, z
    // is 6.4 and rounds to 6; a maxZoom of 4.5 cuts it to 4, so the client is 400 x 320.
    result.zoom = std::min(static_cast<float>(std::lround(z)), std::max(1.0f, std::floor(limits.maxZoom)));
  } else {
    // Reductions go by the workspace shares alone: a 2000 x 1000 image with 1200 x 800 available
    // and ratios of 1 gives z = 0.6, so 0.5 is taken and the client is 1000 x 500.
    z = std::min(limits.availableWidth * double{limits.clientRatioX} / w,
                 limits.availableHeight * double{limits.clientRatioY} / h);
    result.zoom = kReductions[std::size(kReductions) - 1];
    for (float reduction : kReductions) {
      if (reduction <= z) {
        result.zoom = reduction;
        break;
      }
    }
  }
  result.clientWidth = Truncated(w * result.zoom);
  result.clientHeight = Truncated(h * result.zoom);
  return result;
}

PlacementResult FixedZoomPlacement(int32_t imageWidth, int32_t imageHeight, float zoom,
                                   const PlacementLimits& given) {
  PlacementLimits limits = SanitizeLimits(given);
  PlacementResult result;
  result.zoom = ClampZoom(zoom);
  // The zoom stays as asked even when the image exceeds its share; the client is cut instead, each
  // axis on its own.
  result.clientWidth = std::min(Truncated(std::max(imageWidth, 1) * double{result.zoom}),
                                Truncated(limits.availableWidth * double{limits.clientRatioX}));
  result.clientHeight = std::min(Truncated(std::max(imageHeight, 1) * double{result.zoom}),
                                 Truncated(limits.availableHeight * double{limits.clientRatioY}));
  return result;
}

RECT CascadePlacement::Place(RECT rect, const RECT& workspace) {
  const int32_t stepX = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE);
  const int32_t stepY = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
  const int32_t width = rect.right - rect.left;
  const int32_t height = rect.bottom - rect.top;
  // Each axis restarts on its own, before the position is used. With a step of 30, a width of 400
  // and a workspace right of 1000, the lefts run 0, 30 and so on to 570; 600 would touch the edge,
  // so it becomes 0.
  if (m_position.x + width >= workspace.right) m_position.x = 0;
  if (m_position.y + height >= workspace.bottom) m_position.y = 0;
  const int32_t left = std::max(m_position.x, static_cast<int32_t>(workspace.left));
  const int32_t top = std::max(m_position.y, static_cast<int32_t>(workspace.top));
  m_position.x += stepX;
  m_position.y += stepY;
  return RECT{left, top, left + width, top + height};
}

PlacementLimits WorkspaceLimits(int32_t workspaceWidth, int32_t workspaceHeight, SIZE frame, SIZE chrome) {
  const FrameSettings& prefs = Preferences();
  PlacementLimits limits;
  // A small workspace can make these differences negative; SanitizeLimits raises them to one pixel
  // at the end.
  limits.availableWidth = workspaceWidth - frame.cx - chrome.cx;
  limits.availableHeight = workspaceHeight - frame.cy - chrome.cy;
  limits.largestWidth = prefs.ImageWin_WinSize.right - prefs.ImageWin_WinSize.left;
  limits.largestHeight = prefs.ImageWin_WinSize.bottom - prefs.ImageWin_WinSize.top;
  limits.clientRatioX = prefs.ImageWin_ClientRatioX;
  limits.clientRatioY = prefs.ImageWin_ClientRatioY;
  limits.maxZoom = prefs.ImageWin_Dynamic_MaxZoom;
  return SanitizeLimits(limits);
}
