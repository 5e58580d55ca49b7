// Row spans of the filled shapes: convex shapes (ellipses, rounded
// rectangles) as one span per row with their outline ring, and polygons by
// the alternate fill rule.
#pragma once

#include <vector>

#include "gdi/Raster.h"

namespace platform {

struct ConvexShape {
  int32_t top = 0;
  // Per row from top: [left, right) of the shape, empty when left >= right.
  std::vector<std::pair<int32_t, int32_t>> rows;
};

// Rows [first, last) are all a caller needs; the shape is computed only there.
using RowRange = std::pair<int32_t, int32_t>;

ConvexShape EllipseShape(const RECT& box, RowRange rows);
ConvexShape RoundRectShape(const RECT& box, int32_t cornerWidth, int32_t cornerHeight, RowRange rows);

// Splits a shape into its outline ring of the given thickness and the inside.
void SplitOutline(const ConvexShape& shape, int32_t thickness, std::vector<RowSpan>& ring, std::vector<RowSpan>& inside);
std::vector<RowSpan> AllRows(const ConvexShape& shape);

std::vector<RowSpan> PolygonSpans(const POINT* points, int count, RowRange rows);

}  // namespace platform
