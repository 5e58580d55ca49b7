/*
 * Turns a handle drag into numbers: ResizeBounds, RotationAngle and SkewBounds each take the
 * bounds at the start of the drag and the present pointer position, and keep no state between
 * calls. HandleTable supplies the grid positions on which the resize and skew cases depend.
 * Resizing and skewing first ask HasHandles, because they divide by the width and height. Lengths
 * stay in fixed point until the shifts are divided by kFixedOne, and AngleFigure turns an angle
 * into display text.
 */
#include "views/selection/SelectionTransform.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577319531843;
constexpr double kRadiansPerDegree = 0.017453294444444444;
// Latin-1 holds the degree sign in this one byte, so a single %c in AngleFigure can write it.
constexpr char kDegreeSign = static_cast<char>(0xB0);

constexpr uint32_t kResize = HandleRecord::kResizeGroup;
constexpr uint32_t kDeform = HandleRecord::kDeformGroup | HandleRecord::kHidden;

// The remainder is the column and the range is the row: position 5 gives remainder 2 (right) and
// lies in the middle row, so neither IsTop nor IsBottom holds.
bool IsLeft(uint32_t position) { return position % 3 == 0; }
bool IsRight(uint32_t position) { return position % 3 == 2; }
bool IsTop(uint32_t position) { return position < 3; }
bool IsBottom(uint32_t position) { return position > 5; }
bool IsCorner(uint32_t position) { return position == 0 || position == 2 || position == 6 || position == 8; }

int64_t Truncated(double value) { return static_cast<int64_t>(value); }

}  // namespace

// Positions repeat across the two groups, so a position alone does not identify a record; the hit
// code does. Skew handles borrow the resize cursor of the other axis, since a skewed edge slides
// along itself: position 1 has 28333 here, as resize positions 3 and 5 do.
const std::array<HandleRecord, 17>& HandleTable() {
  static const std::array<HandleRecord, 17> table = {{
      {0, 28336, kHitResize + 0, 0, kResize},
      {1, 28334, kHitResize + 1, 0, kResize},
      {2, 28335, kHitResize + 2, 0, kResize},
      {3, 28333, kHitResize + 3, 0, kResize},
      {5, 28333, kHitResize + 5, 0, kResize},
      {6, 28335, kHitResize + 6, 0, kResize},
      {7, 28334, kHitResize + 7, 0, kResize},
      {8, 28336, kHitResize + 8, 0, kResize},
      {0, 28339, kHitRotate + 0, 1, kDeform},
      {1, 28333, kHitSkew + 1, 6, kDeform},
      {2, 28339, kHitRotate + 2, 2, kDeform},
      {3, 28334, kHitSkew + 3, 7, kDeform},
      {4, 28023, kHitCentre + 4, 5, kDeform | HandleRecord::kNeverHit},
      {5, 28334, kHitSkew + 5, 7, kDeform},
      {6, 28339, kHitRotate + 6, 3, kDeform},
      {7, 28333, kHitSkew + 7, 6, kDeform},
      {8, 28339, kHitRotate + 8, 4, kDeform},
  }};
  return table;
}

bool HasHandles(const FixedBounds& bounds) { return bounds.Width() > 0 && bounds.Height() > 0; }

ResizeResult ResizeBounds(const FixedBounds& old, uint32_t position, FixedPoint point, bool aroundCentre,
                          bool nonProportional) {
  ResizeResult result;
  FixedBounds b = old;
  if (!HasHandles(old)) {
    result.bounds = old;
    return result;
  }
  if (IsCorner(position) && !nonProportional) {
    // The longer side leads, and the other follows from the aspect. With 200 x 100 the aspect is
    // 2, so a pointer 300 from the fixed corner horizontally gives 300 x 150, whatever its
    // vertical distance.
    const double aspect = static_cast<double>(old.Width()) / static_cast<double>(old.Height());
    // The opposite corner stays; the dragged one goes where the aspect says.
    const int64_t fixedX = IsLeft(position) ? old.x1 : old.x0;
    const int64_t fixedY = IsTop(position) ? old.y0 : old.y1;
    // Absolute distances keep the box on its own side of the fixed corner, even when the pointer
    // crosses it.
    const double dx = std::fabs(static_cast<double>(point.x - fixedX));
    const double dy = std::fabs(static_cast<double>(point.y - fixedY));
    int64_t width, height;
    if (aspect > 1.0) {
      width = Truncated(dx);
      height = Truncated(dx / aspect);
    } else {
      height = Truncated(dy);
      width = Truncated(dy * aspect);
    }
    if (IsLeft(position)) {
      b.x0 = fixedX - width;
    } else {
      b.x1 = fixedX + width;
    }
    if (IsTop(position)) {
      b.y1 = fixedY + height;
    } else {
      b.y0 = fixedY - height;
    }
    if (aroundCentre) {
      // The opposite corner goes as far the other way from the dragged
      // corner's old place, so that the centre stays.
      if (IsLeft(position)) {
        // With edges 0 and 100 and the left one dragged to -20, width is 120, so x0 becomes -20
        // and x1 becomes 0 + 120: the centre stays at 50.
        b.x1 = old.x0 + width;
      } else {
        b.x0 = old.x1 - width;
      }
      if (IsTop(position)) {
        b.y0 = old.y1 - height;
      } else {
        b.y1 = old.y0 + height;
      }
    }
  } else {
    // An edge handle changes one axis, as position 1 is top but neither left nor right. A pointer
    // beyond the opposite edge makes the width or height negative, and the scale with it.
    if (IsLeft(position)) b.x0 = point.x;
    if (IsRight(position)) b.x1 = point.x;
    if (IsTop(position)) b.y1 = point.y;
    if (IsBottom(position)) b.y0 = point.y;
    if (aroundCentre) {
      // The opposite edge moves equally far the other way; this reads the dragged edge already
      // stored in b, so it must come after the assignments above.
      if (IsLeft(position)) b.x1 = old.x1 - (b.x0 - old.x0);
      if (IsRight(position)) b.x0 = old.x0 - (b.x1 - old.x1);
      if (IsTop(position)) b.y0 = old.y0 - (b.y1 - old.y1);
      if (IsBottom(position)) b.y1 = old.y1 - (b.y0 - old.y0);
    }
  }
  result.bounds = b;
  result.scaleX = static_cast<double>(b.Width()) / std::max(static_cast<double>(old.Width()), 0.5);
  result.scaleY = static_cast<double>(b.Height()) / std::max(static_cast<double>(old.Height()), 0.5);
  // The centre moves by the mean of the two edge movements.
  result.shiftX = static_cast<double>((b.x0 - old.x0) + (b.x1 - old.x1)) / 2.0 / kFixedOne;
  result.shiftY = static_cast<double>((b.y0 - old.y0) + (b.y1 - old.y1)) / 2.0 / kFixedOne;
  return result;
}

double RotationAngle(const FixedBounds& b, FixedPoint grab, FixedPoint point, bool constrain, int32_t step) {
  const double cx = static_cast<double>(b.x0 + b.Width() / 2);
  const double cy = static_cast<double>(b.y0 + b.Height() / 2);
  // The difference of two atan2 results can reach almost a full turn either way and is not folded
  // here: from 170 to -170 degrees it is -340.
  double angle = std::atan2(static_cast<double>(point.y) - cy, static_cast<double>(point.x) - cx) -
                 std::atan2(static_cast<double>(grab.y) - cy, static_cast<double>(grab.x) - cx);
  if (constrain) {
    int64_t degrees = Truncated(angle * kDegreesPerRadian);
    // Integer division drops the remainder: 47.9 degrees becomes 47 and, with step 15, 45. A step
    // of 0 or less leaves whole degrees.
    if (step > 0) degrees = degrees / step * step;
    angle = static_cast<double>(degrees) * kRadiansPerDegree;
  }
  return angle;
}

SkewResult SkewBounds(const FixedBounds& b, uint32_t position, FixedPoint point, bool aroundCentre) {
  SkewResult result;
  if (!HasHandles(b)) return result;
  const double w = static_cast<double>(b.Width());
  const double h = static_cast<double>(b.Height());
  const double midX = static_cast<double>((b.x0 + b.x1) / 2);
  const double midY = static_cast<double>((b.y0 + b.y1) / 2);
  // a and bShare are the bottom and top edges' parts of the width, c and d the right and left
  // edges' parts of the height. Around the centre both edges of a pair take the same part, which
  // doubles the shear and cancels the shift.
  double a = 0, bShare = 0, c = 0, d = 0;
  switch (position) {
    case 1: bShare = (static_cast<double>(point.x) - midX) / w; if (aroundCentre) a = bShare; break;
    case 7: a = -(static_cast<double>(point.x) - midX) / w; if (aroundCentre) bShare = a; break;
    case 3: d = -(static_cast<double>(point.y) - midY) / h; if (aroundCentre) c = d; break;
    case 5: c = (static_cast<double>(point.y) - midY) / h; if (aroundCentre) d = c; break;
    default: return result;
  }
  // For 200 x 100 pixels with the top handle 50 right of the middle, bShare is 0.25, shearX is
  // 0.25 * 2 = 0.5, and the centre shifts 25 pixels.
  result.shearX = (a + bShare) * (w / h);
  result.shearY = (c + d) / (w / h);
  result.shiftX = (w * bShare - w * a) / 2.0 / kFixedOne;
  result.shiftY = (h * c - h * d) / 2.0 / kFixedOne;
  return result;
}

String AngleFigure(double radians) {
  double degrees = radians * kDegreesPerRadian;
  // One turn is enough for what RotationAngle returns: -340 becomes 20.
  if (degrees > 180.0) degrees -= 360.0;
  if (degrees < -180.0) degrees += 360.0;
  String text;
  text.Format("%2.3f%c", degrees, kDegreeSign);
  return text;
}
