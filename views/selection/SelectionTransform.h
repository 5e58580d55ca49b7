// The arithmetic of the selection's handle drags: the handle table, where a
// resize, rotation or skew takes the selection's bounds for a pointer
// position, and the live figures shown meanwhile. Bounds and points are
// 18.14 fixed point with rows counted from the bottom (y grows upward).
#pragma once

#include <array>
#include <cstdint>

#include "framework/core/base/String.h"

constexpr int64_t kFixedOne = 16384;

struct FixedBounds {
  int64_t x0 = 0;  // left
  int64_t y0 = 0;  // bottom
  int64_t x1 = 0;  // right
  int64_t y1 = 0;  // top
  int64_t Width() const { return x1 - x0; }
  int64_t Height() const { return y1 - y0; }
};

struct FixedPoint {
  int64_t x = 0;
  int64_t y = 0;
};

// Hit codes: the group in the high half-word, the grid position (0-8, row
// major from the top left) in the low.
constexpr uint32_t kHitResize = 0x10000;
constexpr uint32_t kHitRotate = 0x20000;
constexpr uint32_t kHitSkew = 0x30000;
constexpr uint32_t kHitCentre = 0x40000;
constexpr uint32_t kHitBody = 0x1000000;
constexpr uint32_t kHitBodyMoving = 0x3000000;

struct HandleRecord {
  static constexpr uint32_t kHidden = 1;
  static constexpr uint32_t kResizeGroup = 2;
  static constexpr uint32_t kDeformGroup = 4;
  static constexpr uint32_t kNeverHit = 0x10000;

  uint32_t position;
  uint32_t cursor;  // module cursor id
  uint32_t hit;
  uint32_t image;   // index in the frame's handle glyphs
  uint32_t flags;
};

// Resize handles first, then the rotate, skew and centre handles.
const std::array<HandleRecord, 17>& HandleTable();

// A selection without width or height has no handles: its aspect and shares
// would divide by zero.
bool HasHandles(const FixedBounds& bounds);

struct ResizeResult {
  FixedBounds bounds;
  double scaleX = 1.0;
  double scaleY = 1.0;
  // The shift of the centre, in pixels.
  double shiftX = 0.0;
  double shiftY = 0.0;
};

// The handle at the grid position follows the point.
ResizeResult ResizeBounds(const FixedBounds& bounds, uint32_t position, FixedPoint point, bool aroundCentre,
                          bool nonProportional);

// Radians from the grab point to the point around the centre; constrained,
// whole degrees cut toward zero to a multiple of the step.
double RotationAngle(const FixedBounds& bounds, FixedPoint grab, FixedPoint point, bool constrain, int32_t step);

struct SkewResult {
  double shearX = 0.0;
  double shearY = 0.0;
  double shiftX = 0.0;  // pixels
  double shiftY = 0.0;
};

// The edge handle at the grid position (1, 3, 5 or 7) follows the point.
SkewResult SkewBounds(const FixedBounds& bounds, uint32_t position, FixedPoint point, bool aroundCentre);

// "%2.3f°" with the angle brought into -180 .. 180.
String AngleFigure(double radians);
