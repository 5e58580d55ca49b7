/*
 * Checks the geometry of dragging a selection's handles: resizing, rotating and skewing bounds
 * held in fixed-point coordinates. Each function takes the bounds at the start of the drag and the
 * dragged point, and returns new bounds or the factors of the transform. The handle table at the
 * end ties each handle's hit code to its position.
 */
#include "views/selection/SelectionTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int64_t F = kFixedOne;
constexpr double kDegree = 0.017453292519943295;

// The y axis points up, so y1 is the top edge and dragging the bottom edge outwards makes y
// negative.
FixedBounds Pixels(int64_t x0, int64_t y0, int64_t x1, int64_t y1) { return {x0 * F, y0 * F, x1 * F, y1 * F}; }

// A point at the angle (degrees) around the bounds' centre.
FixedPoint AtAngle(const FixedBounds& b, double degrees) {
  // The point lies 1000 pixels out, so cutting its coordinates to whole fixed-point units barely
  // changes the angle.
  const double cx = static_cast<double>(b.x0 + b.Width() / 2), cy = static_cast<double>(b.y0 + b.Height() / 2);
  return {static_cast<int64_t>(cx + 1000.0 * F * std::cos(degrees * kDegree)),
          static_cast<int64_t>(cy + 1000.0 * F * std::sin(degrees * kDegree))};
}

}  // namespace

TEST(SelectionTransformTest, CornerResizesKeepTheAspectByTheLongerSide) {
  struct Case {
    FixedBounds bounds;
    FixedPoint point;  // the bottom-right corner dragged here
    int64_t width, height;
  };
  const Case cases[] = {
      // 100 x 50 dragged 20 out in x and 2 in y: the aspect 2 follows x.
      {Pixels(0, 0, 100, 50), {120 * F, -2 * F}, 120, 60},
      // 50 x 100 dragged 2 out in y: the aspect 0.5 follows y.
      {Pixels(0, 0, 50, 100), {70 * F, -2 * F}, 51, 102},
  };
  for (const Case& c : cases) {
    // Handle 8 is the bottom-right corner. In the second case the drag asks for 70 x 102; the
    // longer side, 102, wins and the width becomes 102 * 0.5 = 51.
    const ResizeResult r = ResizeBounds(c.bounds, 8, c.point, false, false);
    EXPECT_EQ(r.bounds.Width(), c.width * F);
    EXPECT_EQ(r.bounds.Height(), c.height * F);
    // The top-left corner stays.
    EXPECT_EQ(r.bounds.x0, c.bounds.x0);
    EXPECT_EQ(r.bounds.y1, c.bounds.y1);
  }
  // With the aspect released, 100 x 50 becomes 130 x 60. The shifts are the movement of the centre
  // in pixels: from 50 to 65 in x, and from 25 to 20 in y.
  const ResizeResult free = ResizeBounds(Pixels(0, 0, 100, 50), 8, {130 * F, -10 * F}, false, true);
  EXPECT_DOUBLE_EQ(free.scaleX, 1.3);
  EXPECT_DOUBLE_EQ(free.scaleY, 1.2);
  EXPECT_DOUBLE_EQ(free.shiftX, 15.0);
  EXPECT_DOUBLE_EQ(free.shiftY, -5.0);
}

TEST(SelectionTransformTest, EdgeResizesAroundTheCentreMoveBothEdges) {
  // The right edge moves 10 out, so the left one does too: the width is 120, and the centre stays
  // where it was.
  const ResizeResult r = ResizeBounds(Pixels(0, 0, 100, 50), 5, {110 * F, 0}, true, false);
  EXPECT_EQ(r.bounds.x0, -10 * F);
  EXPECT_EQ(r.bounds.x1, 110 * F);
  EXPECT_EQ(r.bounds.Height(), 50 * F);
  EXPECT_DOUBLE_EQ(r.scaleX, 1.2);
  EXPECT_DOUBLE_EQ(r.shiftX, 0.0);
}

TEST(SelectionTransformTest, ConstrainedRotationsCutTowardZero) {
  const FixedBounds b = Pixels(0, 0, 100, 100);
  const FixedPoint grab = AtAngle(b, 0);
  struct Case {
    double degrees;
    bool constrain;
    double expected;
  };
  // Constrained angles are cut to multiples of 15 degrees, not rounded: 22 / 15 gives 1 step, and
  // 14 / 15 gives none.
  const Case cases[] = {{22, true, 15}, {-22, true, -15}, {14, true, 0}, {22, false, 22}};
  for (const Case& c : cases) {
    EXPECT_NEAR(RotationAngle(b, grab, AtAngle(b, c.degrees), c.constrain, 15) / kDegree, c.expected, 1e-3)
        << c.degrees;
  }
  // Angles are shown within half a turn either way, so 190 reads as 190 - 360 = -170. The byte B0
  // is the degree sign in the Windows Latin code page.
  EXPECT_STREQ(AngleFigure(190 * kDegree).c_str(), "-170.000\xB0");
  EXPECT_STREQ(AngleFigure(-22 * kDegree).c_str(), "-22.000\xB0");
}

TEST(SelectionTransformTest, SkewsShearByTheDraggedEdge) {
  const FixedBounds b = Pixels(0, 0, 100, 50);
  // The top edge dragged a quarter of the width right.
  const SkewResult top = SkewBounds(b, 1, {75 * F, 50 * F}, false);
  // The edge moves 25 over a height of 50, a shear of 0.5. The bottom edge stays, so the centre
  // follows by half, 12.5.
  EXPECT_DOUBLE_EQ(top.shearX, 0.25 * 2.0);
  EXPECT_DOUBLE_EQ(top.shearY, 0.0);
  EXPECT_DOUBLE_EQ(top.shiftX, 12.5);
  const SkewResult centred = SkewBounds(b, 1, {75 * F, 50 * F}, true);
  // Around the centre the bottom edge moves 25 the other way, which doubles the shear and leaves
  // the centre in place.
  EXPECT_DOUBLE_EQ(centred.shearX, 1.0);
  EXPECT_DOUBLE_EQ(centred.shiftX, 0.0);
  const SkewResult right = SkewBounds(b, 5, {100 * F, 35 * F}, false);
  // The right edge's middle goes from y 25 to 35: 10 over a width of 100.
  EXPECT_DOUBLE_EQ(right.shearY, 0.2 / 2.0);
}

TEST(SelectionTransformTest, AFlatSelectionHasNoHandlesAndNothingDividesByZero) {
  const FixedBounds flat = Pixels(10, 10, 10, 40);
  EXPECT_FALSE(HasHandles(flat));
  EXPECT_FALSE(HasHandles(Pixels(10, 10, 40, 10)));
  EXPECT_TRUE(HasHandles(Pixels(10, 10, 11, 11)));
  // The width of 0 gives neither an aspect nor a scale, so the bounds must keep their right edge.
  const ResizeResult r = ResizeBounds(flat, 8, {50 * F, 0}, false, false);
  EXPECT_EQ(r.bounds.x1, flat.x1);
  const SkewResult s = SkewBounds(flat, 1, {50 * F, 0}, false);
  EXPECT_EQ(s.shearX, 0.0);
}

TEST(SelectionTransformTest, TheHandleTableGroupsItsHandles) {
  int resize = 0, deform = 0;
  for (const HandleRecord& handle : HandleTable()) {
    if (handle.flags & HandleRecord::kResizeGroup) {
      ++resize;
      EXPECT_EQ(handle.hit & 0xFFFF0000, kHitResize);
    } else {
      ++deform;
      // Deform handles start hidden: the table starts in resize mode.
      EXPECT_NE(handle.flags & HandleRecord::kHidden, 0u);
    }
    // The low half of the hit code repeats the position, so either can identify a handle within
    // its group.
    EXPECT_EQ(handle.hit & 0xFFFF, handle.position);
  }
  EXPECT_EQ(resize, 8);
  EXPECT_EQ(deform, 9);
  EXPECT_NE(HandleTable()[12].flags & HandleRecord::kNeverHit, 0u);
}
