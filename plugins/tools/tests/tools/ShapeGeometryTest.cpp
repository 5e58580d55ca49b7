// The shape outlines and the drag geometry of the rectangle, ellipse and
// polygon tools, read back as the segments they add to host paths.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "plugins/server/base/PublishedSettings.h"
#include "plugins/tools/ShapePaths.h"
#include "plugins/tools/ShapeTools.h"
#include "plugins/tools/ToolFixed.h"
#include "plugins/tools/tests/helpers/ToolObjects.h"

namespace {

// Checks the rectangle, ellipse and polygon outlines as exact integer segments, then the values
// the rectangle tool keeps during drags. Outline runs a path builder on a surface of its own,
// expects S_OK and copies the recorded segments before the path is deleted. The drag tests send
// pointer events to a tool whose host surface replays a commit, then read width, height, centre
// and rotation from values 0 to 4. Coordinates are fixed point with 16384 units to a pixel.
std::vector<RecordedSegment> Outline(const std::function<HRESULT(IHostServices*, PathHandle*)>& build) {
  ToolTestSurface surface;
  PathHandle path = nullptr;
  surface.CreatePath(&path);
  EXPECT_EQ(build(&surface, &path), S_OK);
  std::vector<RecordedSegment> segments = ToolTestSurface::PathOf(path).segments;
  surface.DeletePath(&path);
  return segments;
}

// 655360 units are 40 pixels. The roundness of 1 takes one pixel, 16384 units, off the half size
// of 327680, which leaves the straight half of 311296. The outline starts on the side with the
// larger y and alternates four lines with four corner curves, each beginning where the last one
// ended.
TEST(ShapeGeometryTest, RoundnessOneOnFortyPixelsGivesControlDistance8965) {
  const auto segments = Outline([](IHostServices* s, PathHandle* p) {
    return RoundedRectPath(s, p, {0, 0}, {655360, 655360}, 0.0, 1);
  });
  // Centre 327679, half size 327680, straight half 311296, control distance 8965.
  const int32_t c = 327679, h = 327680, i = 311296, k = 8965;
  const std::vector<RecordedSegment> expected = {
      LineSegment({c - i, c + h}, {c + i, c + h}),
      CurveSegment({c + i, c + h}, {c + i + k, c + h}, {c + h, c + i + k}, {c + h, c + i}),
      LineSegment({c + h, c + i}, {c + h, c - i}),
      CurveSegment({c + h, c - i}, {c + h, c - i - k}, {c + i + k, c - h}, {c + i, c - h}),
      LineSegment({c + i, c - h}, {c - i, c - h}),
      CurveSegment({c - i, c - h}, {c - i - k, c - h}, {c - h, c - i - k}, {c - h, c - i}),
      LineSegment({c - h, c - i}, {c - h, c + i}),
      CurveSegment({c - h, c + i}, {c - h, c + i + k}, {c - i - k, c + h}, {c - i, c + h}),
  };
  EXPECT_EQ(segments, expected) << Describe(segments);
}

TEST(ShapeGeometryTest, RectanglesWithoutRoundnessOrWithHugeRoundnessStayDefined) {
  // The corners come in reverse order and still give the same kind of rectangle. Its centre is
  // half the sum less one, 499 and 999, so with half sizes 500 and 1000 the edges fall on -1 and
  // 999, -1 and 1999.
  const auto plain = Outline([](IHostServices* s, PathHandle* p) {
    return RoundedRectPath(s, p, {1000, 2000}, {0, 0}, 0.0, 0);
  });
  const std::vector<RecordedSegment> lines = {
      LineSegment({-1, 1999}, {999, 1999}), LineSegment({999, 1999}, {999, -1}),
      LineSegment({999, -1}, {-1, -1}), LineSegment({-1, -1}, {-1, 1999})};
  EXPECT_EQ(plain, lines) << Describe(plain);
  // A stored roundness beyond the page's 100 draws as 100, not as an overflowed radius.
  const auto capped = Outline([](IHostServices* s, PathHandle* p) {
    return RoundedRectPath(s, p, {0, 0}, {655360, 655360}, 0.0, 2000000000);
  });
  const auto hundred = Outline([](IHostServices* s, PathHandle* p) {
    return RoundedRectPath(s, p, {0, 0}, {655360, 655360}, 0.0, 100);
  });
  EXPECT_EQ(capped, hundred);
}

// The four curves join at the middles of the sides, starting at (499, 0) and passing (1000, 999),
// (499, 2000) and (0, 999). The middles are one unit below 500 and 1000, and the last curve ends
// exactly where the first began.
TEST(ShapeGeometryTest, EllipseIsFourCurvesAboutItsCentre) {
  const auto segments = Outline([](IHostServices* s, PathHandle* p) {
    return EllipsePath(s, p, {0, 0}, {1000, 2000}, 0.0);
  });
  const std::vector<RecordedSegment> expected = {
      CurveSegment({499, 0}, {774, 0}, {1000, 504}, {1000, 999}),
      CurveSegment({1000, 999}, {1000, 1549}, {774, 2000}, {499, 2000}),
      CurveSegment({499, 2000}, {279, 2000}, {0, 1549}, {0, 999}),
      CurveSegment({0, 999}, {0, 504}, {279, 0}, {499, 0}),
  };
  EXPECT_EQ(segments, expected) << Describe(segments);
}

TEST(ShapeGeometryTest, PentagonAndTenLineStar) {
  // The box from -1000 to 1000 gives centre 0 and radius 1000. The first corner points straight up
  // and the next is 72 degrees on, at 1000 * sin 72 = 951 and 1000 * cos 72 = 309. Fractions are
  // cut off: 587.8 becomes 587.
  const auto pentagon = Outline([](IHostServices* s, PathHandle* p) {
    return PolygonPath(s, p, {-1000, 1000}, {1000, -1000}, 5, 0.0, 0.0);
  });
  const std::vector<RecordedSegment> expected = {
      LineSegment({0, 1000}, {951, 309}),     LineSegment({951, 309}, {587, -809}),
      LineSegment({587, -809}, {-587, -809}), LineSegment({-587, -809}, {-951, 309}),
      LineSegment({-951, 309}, {0, 1000})};
  EXPECT_EQ(pentagon, expected) << Describe(pentagon);
  const auto star = Outline([](IHostServices* s, PathHandle* p) {
    // A nonzero fifth number bends each edge at its middle, so five sides give ten lines. The
    // first edge's middle is (475.5, 654.5); -0.5 pulls it halfway to the centre, to (237, 327).
    return PolygonPath(s, p, {-1000, 1000}, {1000, -1000}, 5, -0.5, 0.0);
  });
  ASSERT_EQ(star.size(), 10u);
  EXPECT_EQ(star[0], LineSegment({0, 1000}, {237, 327}));
  EXPECT_EQ(star[1], LineSegment({237, 327}, {951, 309}));
  // No sides, nothing; stored side counts beyond 20 draw 20 edges.
  EXPECT_TRUE(Outline([](IHostServices* s, PathHandle* p) {
                return PolygonPath(s, p, {0, 0}, {1000, 1000}, 0, 0.0, 0.0);
              }).empty());
  // The limit keeps a huge stored count from producing billions of edges.
  EXPECT_EQ(Outline([](IHostServices* s, PathHandle* p) {
              return PolygonPath(s, p, {0, 0}, {1000, 1000}, 2147483647, 0.0, 0.0);
            }).size(),
            20u);
}

// A rectangle tool on the stack, with the test host's commit replaying it.
class ShapeDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loads the shared strings from the test program itself, before the tool is used.
    CommonStrings::Module().Load(GetModuleHandleA(nullptr));
    HostInfo info{};
    info.category = 0x100;
    tool_.SetHostInfo(&info);
    // Connects the surface to the tool so that a commit can replay it; the stroke counts below
    // rest on this.
    surface_.tool = &tool_;
  }
  // Switches the host category after SetUp: 0x100 is set there, and 0x200 is the selection mode.
  void Mode(uint32_t category) {
    HostInfo info{};
    info.category = category;
    tool_.SetHostInfo(&info);
  }
  int32_t Int(int n) { return tool_.params()[n].i.value; }

  BMPDrawRectangle tool_{nullptr};
  ToolTestSurface surface_;
  ToolTestView view_;
};

int32_t C(int32_t pixel) { return pixel * kFixedOne + kFixedHalf; }

TEST_F(ShapeDragTest, GeometryOfThePlainCentredRotatedAndMovedDrags) {
  struct Case {
    const char* what;
    uint32_t keys;
    POINT to;
    int32_t w, h, cx, cy;
  };
  const Case cases[] = {
      {"plain", 0, {20, 30}, 163840, 327680, C(15), C(20)},
      {"mirrored", 0, {0, 5}, -163840, -81920, C(5), C(7) + 8192},
      {"no movement", 0, {10, 10}, 0, 0, C(10), C(10)},
      {"from the centre", 4, {20, 30}, 327680, 655360, C(10), C(10)},
      {"rotated", 8, {20, 10}, 231704, 231704, C(10), C(10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drag(&tool_, surface_, view_, {{10, 10}, c.to, c.to}, 1 | c.keys, c.keys);
    EXPECT_EQ(Int(0), c.w);
    EXPECT_EQ(Int(1), c.h);
    EXPECT_EQ(Int(2), c.cx);
    EXPECT_EQ(Int(3), c.cy);
    // The rotation of the drag is not kept for the next shape.
    EXPECT_EQ(tool_.params()[4].d.value, 0.0);
  }
  // The drag without movement commits as well, so all five cases count.
  EXPECT_EQ(surface_.commits, 5);
  ASSERT_EQ(surface_.strokes.size(), 5u);
  EXPECT_EQ(surface_.strokes[0].flags, 1u);
  EXPECT_EQ(surface_.pathsAlive, 0);
}

TEST_F(ShapeDragTest, TheRotateDragTurnsAboutThePressAndTheMoveKeyReopensTheShape) {
  const POINT aux{0, 0};
  const POINT press{10, 10}, to{20, 10};
  tool_.MouseDown(&surface_, &view_, &press, &aux, 9);
  tool_.MouseMove(&surface_, &view_, &to, &aux, 9);
  // The pointer lies level with the press, at 0 degrees, while an unturned square has its corner
  // at 45. Turning by -45 degrees, stored as 315, brings the corner to the pointer.
  EXPECT_NEAR(tool_.params()[4].d.value, 315.0, 1e-4);
  EXPECT_EQ(tool_.params()[4].d.minimum, -360.0);
  tool_.MouseUp(&surface_, &view_, &to, &aux, 8);
  // The committed stroke was drawn at 315 degrees; the next press with Alt
  // starts from that rotation.
  const POINT again{40, 40};
  tool_.MouseDown(&surface_, &view_, &again, &aux, 1 | 32);
  EXPECT_NEAR(tool_.params()[4].d.value, 315.0, 1e-4);
  tool_.MouseUp(&surface_, &view_, &again, &aux, 0x10000);
  // Cancelling the reopened shape sets the stored rotation back to 0, just as a finished drag
  // does.
  EXPECT_EQ(tool_.params()[4].d.value, 0.0);
}

TEST_F(ShapeDragTest, TheMoveKeyPutsTheFarCornerAtThePointer) {
  Drag(&tool_, surface_, view_, {{10, 10}, {20, 30}, {20, 30}}, 1, 0);
  const POINT aux{0, 0};
  const POINT at{40, 40};
  // Key 32 at the press brings back the last shape, 10 by 20 pixels, without a new drag. Its far
  // corner goes to (40, 40), so the centre lies 5 and 10 pixels before it and the start corner at
  // (30, 20).
  tool_.MouseDown(&surface_, &view_, &at, &aux, 1 | 32);
  EXPECT_EQ(Int(0), 163840);
  EXPECT_EQ(Int(2), C(40) - 81920);
  EXPECT_EQ(Int(3), C(40) - 163840);
  EXPECT_EQ(tool_.start().x, C(40) - 163840);
  EXPECT_EQ(tool_.start().y, C(40) - 327680);
  tool_.MouseUp(&surface_, &view_, &at, &aux, 0x10000);
}

TEST_F(ShapeDragTest, InSelectionModeAKeyHeldAtThePressWaitsUntilReleased) {
  Mode(0x200);
  const POINT aux{0, 0};
  const POINT press{10, 10}, to{20, 30};
  tool_.MouseDown(&surface_, &view_, &press, &aux, 1 | 4);
  tool_.MouseMove(&surface_, &view_, &to, &aux, 1 | 4);
  EXPECT_EQ(Int(0), 163840) << "Shift latched: a plain drag";
  EXPECT_EQ(Int(2), C(15));
  // This move without Shift ends the latch. Without it, the next move with key 4 would still be
  // taken as a plain drag.
  tool_.MouseMove(&surface_, &view_, &to, &aux, 1);
  tool_.MouseMove(&surface_, &view_, &to, &aux, 1 | 4);
  // Twice the distance from the shape's centre at pixel 15, not from the press at 10, so the width
  // is 163840 again, the same as the plain drag's. Measured from the press it would be 327680.
  EXPECT_EQ(Int(0), 2 * (C(20) - C(15))) << "pressed again: from the centre";
  tool_.MouseUp(&surface_, &view_, &to, &aux, 4);
}

TEST_F(ShapeDragTest, TheRubberBandAndTheTextsFollowTheDrag) {
  // The host's second point is the window's (here at 200 %), not the image's.
  const POINT press{10, 10}, to{20, 30};
  // These follow from doubling and a margin of 5 and 7: 10 * 2 + 5 = 25 and (63 - 10) * 2 + 7 =
  // 113 for the press, 45 and 73 for the move.
  const POINT pressWindow{25, 113}, aux{45, 73};
  tool_.MouseDown(&surface_, &view_, &press, &pressWindow, 1);
  tool_.MouseMove(&surface_, &view_, &to, &aux, 1);
  // One overlay comes from the press and one from the move; without roundness the latter has four
  // lines.
  ASSERT_EQ(view_.overlays.size(), 2u);
  EXPECT_EQ(view_.overlays[1].size(), 4u);
  EXPECT_EQ(surface_.statusText, "Rectangle Tool: Alt to move, Ctrl to rotate, Shift from center");
  // Rows are shown from the top of the 64-pixel test image.
  EXPECT_EQ(surface_.paneText, "(10,53), (20,33), 0.0\xB0 -> 11x21, [0.524]");
  tool_.MouseUp(&surface_, &view_, &to, &aux, 0);
  EXPECT_EQ(view_.clears, 1);
  EXPECT_EQ(view_.modified, 1);
  EXPECT_EQ(view_.invalidated.size(), 1u);
}

TEST_F(ShapeDragTest, ACancelledStrokeCommitsNothing) {
  Drag(&tool_, surface_, view_, {{10, 10}, {20, 30}, {20, 30}}, 1, 0x10000);
  EXPECT_EQ(surface_.commits, 0);
  // The view is cleared once by a committed release but not by a cancelled one.
  EXPECT_EQ(view_.clears, 0);
}

}  // namespace
