// The outlines tools hand to brushes and outline filters: figures of lines
// and cubic Bezier curves in fixed point (16384 units per pixel) with an
// affine matrix, walked as straight segments with curves flattened on the fly.
#pragma once

#include "framework/core/base/Matrix2D.h"
#include "imaging/document/PathPointArray.h"
#include "imaging/base/Status.h"

#include <cstdint>

class OutlinePath {
 public:
  // The flattening cursor keeps the segment's first point above bit 14 and
  // the step within a curve below it; 0 starts at the beginning.
  static constexpr uint32_t kCursorStepBits = 14;
  static constexpr uint32_t kMaxCurveSteps = (1u << kCursorStepBits) - 1;
  static constexpr uint32_t kMaxPoints = (1u << (32 - kCursorStepBits)) - 1;

  // A line or curve starting where the path ends continues its figure.
  Status AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  Status AddBezier(int32_t x0, int32_t y0, int32_t c1x, int32_t c1y, int32_t c2x, int32_t c2y, int32_t x1,
                   int32_t y1);
  // Every point of the other path, moved by the difference of the two translations.
  Status AppendTranslated(const OutlinePath& other);

  // The next straight segment through the matrix; kStatusFailed once the
  // path is exhausted or the point after the cursor starts no segment.
  Status NextFlatSegment(uint32_t& cursor, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const;
  uint32_t CountSegments() const;

  void Offset(double dx, double dy);
  // 0 chooses the steps of each curve from its size.
  void SetStepCount(uint32_t steps) { stepCount_ = steps; }
  Matrix2D& Matrix() { return matrix_; }
  PathPointArray& Points() { return points_; }
  const PathPointArray& Points() const { return points_; }

 private:
  Status BeginSegment(int32_t x, int32_t y, uint32_t pointsAfter);
  uint32_t CurveSteps(uint32_t first) const;

  PathPointArray points_;
  uint32_t stepCount_ = 0;
  Matrix2D matrix_;
};
