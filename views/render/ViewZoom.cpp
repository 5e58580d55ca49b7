/*
 * Keeps a view's zoomed size, margins and scroll consistent when the image, client or zoom
 * changes. Layout derives the lengths from the current zoom, and SetZoom calls it after storing
 * the new zoom and then works out the scroll. SetZoom leaves the margins alone; only the Layout
 * with a client size sets them.
 */
#include "views/render/ViewZoom.h"

#include <algorithm>
#include <cmath>

#include "views/render/ZoomSteps.h"

namespace {

int32_t ZoomedLength(int32_t length, float zoom) {
  double zoomed = static_cast<double>(length) * zoom;
  // The cap comes before the cast because converting a double beyond the int32_t range is
  // undefined.
  return zoomed >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(zoomed);
}

int32_t ClampedScroll(double scroll, int32_t zoomedLength) {
  if (!(scroll > 0.0)) return 0;
  return static_cast<int32_t>(std::min(scroll, static_cast<double>(zoomedLength)));
}

}  // namespace

void ViewZoom::Layout(int32_t width, int32_t height) {
  imageWidth = std::max(width, 1);
  imageHeight = std::max(height, 1);
  zoomedWidth = ZoomedLength(imageWidth, zoom);
  zoomedHeight = ZoomedLength(imageHeight, zoom);
}

void ViewZoom::Layout(int32_t width, int32_t height, int32_t clientW, int32_t clientH) {
  Layout(width, height);
  clientWidth = clientW;
  clientHeight = clientH;
  marginX = std::max(0, (clientWidth - zoomedWidth + 1) / 2);
  marginY = std::max(0, (clientHeight - zoomedHeight + 1) / 2);
}

void ViewZoom::SetZoom(float newZoom, const POINT* anchor, int32_t keepCentre, SIZE canvas, SIZE bars) {
  newZoom = ClampZoom(newZoom);
  if (keepCentre == 0) {
    double cx = clientWidth * 0.5;
    double cy = clientHeight * 0.5;
    if (anchor) {
      // The anchor must be turned into a client position while the old zoom, scroll and margins
      // still stand.
      POINT c = ImageToClientTopDown(*anchor);
      cx = c.x;
      cy = c.y;
    }
    float oldZoom = zoom;
    int32_t oldMarginX = marginX, oldMarginY = marginY;
    double oldScrollX = scrollX, oldScrollY = scrollY;
    zoom = newZoom;
    Layout(imageWidth, imageHeight);
    // The old margin and scroll give the zoomed position under cx, which is then rescaled: at
    // scroll 100, margin 0 and cx 100, going from zoom 1 to 2 gives 2 * 200 - 100 = 300.
    scrollX = ClampedScroll(zoom * (cx - oldMarginX + oldScrollX) / oldZoom - cx, zoomedWidth);
    scrollY = ClampedScroll(zoom * (cy - oldMarginY + oldScrollY) / oldZoom - cy, zoomedHeight);
    return;
  }
  double px = anchor ? anchor->x : imageWidth * 0.5;
  double py = anchor ? anchor->y : imageHeight * 0.5;
  zoom = newZoom;
  Layout(imageWidth, imageHeight);
  int32_t width = canvas.cx, height = canvas.cy;
  if (zoomedWidth > width) width = std::max(0, width - bars.cx);
  if (zoomedHeight > height) height = std::max(0, height - bars.cy);
  scrollX = ClampedScroll(zoom * px - width / 2, zoomedWidth);
  scrollY = ClampedScroll(zoom * py - height / 2, zoomedHeight);
}

int32_t ViewZoom::AdvanceAntsPhase(int32_t n) {
  int32_t oldB = antsPhaseB;
  // Adding 800, a multiple of 8, keeps the remainder non-negative for n down to -800 without
  // changing the phase.
  antsPhaseA = (antsPhaseA + n + 800) % 8;
  antsPhaseB = (antsPhaseB + n + 800) % 8;
  return (oldB + n + 800) / 8;
}
