// The outlines of the shape tools as host paths, in 18.14. Corners come in
// 64 bits and every point is computed in 64 bits or doubles and clamped to
// the i32 range, so stored shapes of any size give defined paths.
#pragma once

#include <cstdint>

#include "platform/errors.h"
#include "pluginhost/contract/IHostServices.h"

struct ShapeCorner {
  int64_t x;
  int64_t y;
};

constexpr int32_t kMaxRoundness = 100;
constexpr int32_t kMaxPolygonSides = 20;

// One closed figure of four lines and, with roundness (whole pixels, 0..100)
// above 0, four corner curves; angle in degrees.
HRESULT RoundedRectPath(IHostServices* services, PathHandle* path, ShapeCorner p0, ShapeCorner p1, double angle,
                        int32_t roundness);
// One closed figure of four cubic curves.
HRESULT EllipsePath(IHostServices* services, PathHandle* path, ShapeCorner p0, ShapeCorner p1, double angle);
// A regular polygon of sides (up to 20) edges; a deviation other than 0 pulls
// each edge's midpoint towards the centre, making a star.
HRESULT PolygonPath(IHostServices* services, PathHandle* path, ShapeCorner p0, ShapeCorner p1, int32_t sides,
                    double deviation, double angle);
