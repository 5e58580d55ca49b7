// Closed polygons as outline paths, for the fill and surface tests.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/document/OutlinePath.h"

struct FixedPoint {
  int64_t x;
  int64_t y;
};

constexpr int64_t kPixel = 1 << 14;

// Each edge from point i to point i + 1, the last back to the first.
inline void AddPolygon(OutlinePath& path, const std::vector<FixedPoint>& points) {
  for (size_t i = 0; i < points.size(); ++i) {
    const FixedPoint& a = points[i];
    const FixedPoint& b = points[(i + 1) % points.size()];
    path.AddLine(static_cast<int32_t>(a.x), static_cast<int32_t>(a.y), static_cast<int32_t>(b.x),
                 static_cast<int32_t>(b.y));
  }
}
