// The pages of the rectangle, ellipse and polygon tools: a rotation field
// and, by tool, the roundness, or the number of sides and the deviation,
// with a label that shows the slider's value.
#pragma once

#include "plugins/tools/ToolPage.h"

struct ShapePageControls {
  int rotation;
  // 0 where the tool has no such control.
  int roundness;
  int sides;
  int deviation;
  int label;
};

constexpr ShapePageControls kRectanglePageControls = {1116, 1130, 0, 0, 1131};
constexpr ShapePageControls kEllipsePageControls = {1118, 0, 0, 0, 0};
constexpr ShapePageControls kPolygonPageControls = {1091, 0, 1089, 1085, 1086};

// Null when it cannot be allocated.
ToolPage* MakeShapeToolPage(IHostUI* site, const ShapePageControls& controls);
