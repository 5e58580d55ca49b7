/*
 * Builds a path as a flat list of flagged points and walks it as straight segments. Adding a line
 * or curve goes through BeginSegment, which either continues the last figure or starts a new one
 * with a move. NextFlatSegment decodes the caller's cursor, flattens curves one step per call,
 * applies the matrix and moves the cursor on. The path keeps no walking state, so several walks
 * can run side by side while the points and step count stay unchanged.
 */
#include "imaging/document/OutlinePath.h"

#include "framework/core/base/Truncate.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int64_t kUnitsPerStep = 1 << 14;
constexpr uint32_t kMinCurveSteps = 3;

uint32_t CursorOf(uint32_t point, uint32_t step) { return (point << OutlinePath::kCursorStepBits) | step; }

// The point after a segment's end, where the next segment begins: the end
// itself when its figure goes on, else the move that follows.
uint32_t NextStart(const PathPoint& end, uint32_t endIndex) {
  return (end.flags & kPathContinues) != 0 ? endIndex : endIndex + 1;
}

}  // namespace

// Makes (x, y) the start of the next segment. If the path already ends there, that point is
// flagged as continuing and serves as the start, so no move is added.
Status OutlinePath::BeginSegment(int32_t x, int32_t y, uint32_t pointsAfter) {
  const uint32_t count = points_.Count();
  // Makes room for the whole segment before anything is changed. The limit of 262143 points keeps
  // each index within the 18 cursor bits above the step.
  if (count + 1 + pointsAfter > kMaxPoints) return kStatusInvalidArgument;
  if (count > 0) {
    PathPoint& last = points_[count - 1];
    if (last.x == x && last.y == y) {
      last.flags |= kPathContinues;
      return kStatusOk;
    }
  }
  return points_.Append({kPathMove, x, y});
}

Status OutlinePath::AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  Status status = BeginSegment(x0, y0, 1);
  if (status != kStatusOk) return status;
  return points_.Append({kPathLineEnd, x1, y1});
}

Status OutlinePath::AddBezier(int32_t x0, int32_t y0, int32_t c1x, int32_t c1y, int32_t c2x, int32_t c2y,
                              int32_t x1, int32_t y1) {
  Status status = BeginSegment(x0, y0, 3);
  if (status == kStatusOk) status = points_.Append({kPathControl1, c1x, c1y});
  if (status == kStatusOk) status = points_.Append({kPathControl2, c2x, c2y});
  if (status == kStatusOk) status = points_.Append({kPathCurveEnd, x1, y1});
  return status;
}

// Flags are copied with the points, so the figures keep their structure. Only the translations are
// compared; the other matrix entries play no part.
Status OutlinePath::AppendTranslated(const OutlinePath& other) {
  if (points_.Count() + other.points_.Count() > kMaxPoints) return kStatusInvalidArgument;
  const int32_t dx = TruncToInt32(other.matrix_.m[0][2] - matrix_.m[0][2]);
  const int32_t dy = TruncToInt32(other.matrix_.m[1][2] - matrix_.m[1][2]);
  for (uint32_t i = 0; i < other.points_.Count(); ++i) {
    PathPoint point = other.points_[i];
    point.x += dx;
    point.y += dy;
    Status status = points_.Append(point);
    if (status != kStatusOk) return status;
  }
  return kStatusOk;
}

void OutlinePath::Offset(double dx, double dy) {
  matrix_.m[0][2] += dx;
  matrix_.m[1][2] += dy;
}

uint32_t OutlinePath::CurveSteps(uint32_t first) const {
  // More steps than the cursor can count would spill into the point index.
  if (stepCount_ != 0) return std::min(stepCount_, kMaxCurveSteps);
  const PathPoint& p0 = points_[first];
  const PathPoint& p3 = points_[first + 3];
  // Widened to 64 bits because the difference of two 32-bit coordinates may not fit in 32.
  const int64_t manhattan = std::llabs(int64_t{p0.x} - p3.x) + std::llabs(int64_t{p0.y} - p3.y);
  // One step for every two pixels of horizontal plus vertical distance between the curve's ends:
  // 10 pixels across and 6 down give 8 steps. The control points are not looked at, so a curve
  // that returns to its start gets the minimum of 3.
  const int64_t steps = (manhattan / 2) / kUnitsPerStep;
  return static_cast<uint32_t>(std::clamp<int64_t>(steps, kMinCurveSteps, kMaxCurveSteps));
}

// The cursor changes only when a segment is returned. A line uses one call, a curve one call per
// step.
Status OutlinePath::NextFlatSegment(uint32_t& cursor, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const {
  const uint32_t i = cursor >> kCursorStepBits;
  const uint32_t step = cursor & kMaxCurveSteps;
  const uint32_t count = points_.Count();
  if (i + 1 >= count) return kStatusFailed;
  const PathPoint& start = points_[i];
  const PathPoint& q = points_[i + 1];

  double ax;
  double ay;
  double bx;
  double by;
  if ((q.flags & kPathLineEnd) != 0) {
    ax = start.x;
    ay = start.y;
    bx = q.x;
    by = q.y;
    // After a line from point 0 to point 1, the walk goes on at point 1 if the figure continues,
    // else at the move in point 2.
    cursor = CursorOf(NextStart(q, i + 1), 0);
  } else if ((q.flags & kPathControl1) != 0) {
    // A curve cut short by a damaged point list ends the walk.
    if (i + 3 >= count) return kStatusFailed;
    const uint32_t steps = CurveSteps(i);
    // A step count lowered during a walk can leave the cursor's step beyond the curve.
    if (step >= steps) return kStatusFailed;
    auto at = [&](float t, double& outX, double& outY) {
      const double u = t;
      const double v = 1.0 - u;
      // Bernstein weights of the cubic; they add up to 1, with t = 0 giving the first point and t
      // = 1 the last.
      const double weights[4] = {v * v * v, 3 * u * v * v, 3 * u * u * v, u * u * u};
      double sx = 0;
      double sy = 0;
      for (uint32_t m = 0; m < 4; ++m) {
        sx += weights[m] * points_[i + m].x;
        sy += weights[m] * points_[i + m].y;
      }
      outX = TruncToInt32(sx + 0.5);
      outY = TruncToInt32(sy + 0.5);
    };
    at(static_cast<float>(step) / static_cast<float>(steps), ax, ay);
    // The next call computes its start from this same fraction, so neighbouring segments meet
    // exactly.
    at(static_cast<float>(step + 1) / static_cast<float>(steps), bx, by);
    cursor = step + 1 < steps ? CursorOf(i, step + 1) : CursorOf(NextStart(points_[i + 3], i + 3), 0);
  } else {
    return kStatusFailed;
  }

  double tx;
  double ty;
  // The matrix is applied after flattening, so it does not affect the number of steps.
  matrix_.Transform(&tx, &ty, ax, ay);
  x0 = TruncToInt32(tx);
  y0 = TruncToInt32(ty);
  matrix_.Transform(&tx, &ty, bx, by);
  x1 = TruncToInt32(tx);
  y1 = TruncToInt32(ty);
  return kStatusOk;
}

// Flattens the whole path with a cursor of its own, so the cost grows with the number of segments.
uint32_t OutlinePath::CountSegments() const {
  uint32_t cursor = 0;
  uint32_t segments = 0;
  int32_t x0;
  int32_t y0;
  int32_t x1;
  int32_t y1;
  while (NextFlatSegment(cursor, x0, y0, x1, y1) == kStatusOk) ++segments;
  return segments;
}
