// One point of an outline path. Paths cross to plug-ins through the host
// services point by point, so the record's bytes are fixed.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kPathMove = 0x101;        // start of a figure; a segment follows
constexpr uint32_t kPathLineEnd = 0x2;
constexpr uint32_t kPathControl1 = 0x10;     // first control point of a cubic Bezier
constexpr uint32_t kPathControl2 = 0x20;
constexpr uint32_t kPathCurveEnd = 0x40;
constexpr uint32_t kPathContinues = 0x100;   // a further segment starts at this point

struct PathPoint {
  uint32_t flags;
  int32_t x;
  int32_t y;
};
static_assert(sizeof(PathPoint) == 12);
static_assert(offsetof(PathPoint, x) == 4);
static_assert(offsetof(PathPoint, y) == 8);
