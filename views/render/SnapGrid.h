// The grid of a view: spacing, offset and colour, and the switches grid
// shown and snap to grid. Stroke points, caret positions and drag points
// all pass through Snap.
#pragma once

#include <cstdint>

#include "platform/types.h"

class SnapGrid {
 public:
  static constexpr uint32_t kShown = 1;
  static constexpr uint32_t kSnap = 2;

  virtual ~SnapGrid() = default;

  // Rows from the top; 1 when the point moved.
  int32_t Snap(POINT* p) const;
  // Rows from the bottom of an image `imageHeight` high.
  int32_t SnapRowsFromBottom(POINT* p, int32_t imageHeight) const;
  // Keeps the grid usable for an image of this size: a step within the image
  // and at least 2, an offset below the step.
  void Clamp(int32_t imageWidth, int32_t imageHeight);

  int32_t spacingX = 50;
  int32_t spacingY = 50;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  uint32_t flags = 0;
  COLORREF color = 0;
};
