/*
 * Rounds points to the nearest grid line, one axis at a time, when the kSnap flag is set. Clamp
 * fits the spacing and offset to an image beforehand; the snapping itself knows nothing of the
 * image's size.
 */
#include "views/render/SnapGrid.h"

#include <algorithm>

namespace {

// Truncating division, as the grid has always snapped; a step below 1
// (never after Clamp) leaves the coordinate alone.
int32_t SnapAxis(int32_t value, int32_t spacing, int32_t offset) {
  // Adding half a step before dividing rounds to the nearest line: with spacing 50 and offset 10,
  // 34 goes to 10 and 35 to 60. The sum is 64-bit, so large coordinates cannot overflow before the
  // final clamp.
  if (spacing < 1) return value;
  int64_t snapped = (int64_t{spacing} / 2 - offset + value) / spacing * spacing + offset;
  return static_cast<int32_t>(std::clamp<int64_t>(snapped, INT32_MIN, INT32_MAX));
}

void ClampAxis(int32_t& spacing, int32_t& offset, int32_t imageLength) {
  spacing = std::min(spacing, imageLength);
  if (spacing < 2) {
    spacing = 2;
    offset = 0;
  }
  offset = std::min(offset, spacing - 1);
}

}  // namespace

int32_t SnapGrid::Snap(POINT* p) const {
  if ((flags & kSnap) == 0) return 0;
  POINT before = *p;
  p->x = SnapAxis(p->x, spacingX, offsetX);
  p->y = SnapAxis(p->y, spacingY, offsetY);
  return (p->x != before.x || p->y != before.y) ? 1 : 0;
}

int32_t SnapGrid::SnapRowsFromBottom(POINT* p, int32_t imageHeight) const {
  // Grid lines are counted from the top edge, so the row is flipped before and after: at height
  // 110 and spacing 50, row 30 becomes 80, snaps to 100 and returns as 10.
  POINT topDown{p->x, imageHeight - p->y};
  int32_t moved = Snap(&topDown);
  p->x = topDown.x;
  p->y = imageHeight - topDown.y;
  return moved;
}

void SnapGrid::Clamp(int32_t imageWidth, int32_t imageHeight) {
  ClampAxis(spacingX, offsetX, imageWidth);
  ClampAxis(spacingY, offsetY, imageHeight);
}
