// The line tool's snapped and re-used lines, and the point lists of the
// closed-shape and pixel tools, read back as the strokes the host replays.
#include <gtest/gtest.h>

#include "plugins/tools/FreehandTools.h"
#include "plugins/tools/LineTool.h"
#include "plugins/tools/ToolFixed.h"
#include "plugins/tools/tests/helpers/ToolObjects.h"

namespace {

// Drives the line, closed-shape and pixel tools with pointer strokes and compares the segments
// recorded on the host's surface. Input is in image pixels, while stored values and strokes are in
// fixed point at pixel centres: with 16384 units to a pixel, pixel 3 becomes 3 * 16384 + 8192 =
// 57344. A release commits the stroke and the test surface replays it from the tool's stored
// values, so a recorded stroke also proves what was stored. The flag 0x10000 at the release
// cancels instead.
int32_t C(int32_t pixel) { return pixel * kFixedOne + kFixedHalf; }
POINT Centre(int32_t x, int32_t y) { return {C(x), C(y)}; }


using LineToolTest = ToolFixture<BMPDrawLine>;

// The snapped end keeps the distance to the start and changes only the angle. (100, 97) is about
// 139.3 pixels away at 44.1 degrees; at 30 degrees that gives 1976751 and 1141278 units, each plus
// the start's 8192. Cutting goes towards zero, so -44 becomes -30 and not -45. A step of zero or
// less returns the target as it is.
TEST(LineSnapTest, AnglesAreCutDownToWholeSteps) {
  struct Case {
    POINT target;
    int32_t amount;
    POINT end;
  };
  const Case cases[] = {
      {Centre(100, 97), 15, {1984943, 1149470}},   // 44 degrees: 30
      {Centre(100, -97), 15, {1984943, -1133086}},  // -44 degrees: -30
      {Centre(100, 97), 0, Centre(100, 97)},        // no step: no constraint
      {Centre(100, 97), -5, Centre(100, 97)},
  };
  for (const Case& c : cases) {
    const POINT end = BMPDrawLine::ConstrainEnd(Centre(0, 0), c.target, c.amount);
    EXPECT_EQ(end.x, c.end.x) << c.amount;
    EXPECT_EQ(end.y, c.end.y) << c.amount;
  }
}

// The cases share one tool and depend on their order: "moved" takes its length and direction from
// the line "snapped" has just committed.
TEST_F(LineToolTest, DragsCommitTheirLines) {
  struct Case {
    const char* what;
    std::vector<POINT> pixels;
    uint32_t keys;
    POINT from, to;
  };
  const Case cases[] = {
      {"click", {{3, 4}, {3, 4}}, 0, Centre(3, 4), Centre(3, 4)},
      {"plain", {{3, 4}, {10, 8}, {12, 9}}, 0, Centre(3, 4), Centre(12, 9)},
      {"snapped", {{0, 0}, {100, 97}, {100, 97}}, 8, Centre(0, 0), {1984943, 1149470}},
      // The last line (3,4)-(12,9)... re-used here from the snapped one.
      {"moved", {{50, 50}, {60, 50}, {60, 50}}, 32, {C(60) - 1976751, C(50) - 1141278}, Centre(60, 50)},
  };
  size_t strokes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drag(&tool_, surface_, view_, c.pixels, 1 | c.keys, c.keys);
    // One more stroke per case, a click without movement included, which gives a line of no
    // length.
    ASSERT_EQ(surface_.strokes.size(), ++strokes);
    EXPECT_EQ(surface_.strokes.back().flags, 0u);
    EXPECT_EQ(surface_.strokes.back().segments,
              std::vector<RecordedSegment>{LineSegment(c.from, c.to)})
        << Describe(surface_.strokes.back().segments);
  }
}

// The first drag commits (3, 4) to (12, 9). The cancelled second one must leave values 2 and 3,
// the line's far end, at that point.
TEST_F(LineToolTest, ACancelledStrokeKeepsTheCommittedLine) {
  Drag(&tool_, surface_, view_, {{3, 4}, {12, 9}}, 1, 0);
  Drag(&tool_, surface_, view_, {{30, 40}, {50, 50}, {50, 50}}, 1, 0x10000);
  EXPECT_EQ(surface_.commits, 1);
  EXPECT_EQ(tool_.params()[2].i.value, C(12));
  EXPECT_EQ(tool_.params()[3].i.value, C(9));
}

// The host's second point is the window's, here a canvas at 200 % with a
// margin; the pane counts image pixels from the top of the 64-row picture.
POINT WindowPoint(POINT pixel) { return {pixel.x * 2 + 5, (63 - pixel.y) * 2 + 7}; }

TEST_F(LineToolTest, ThePaneShowsBothEndsTheAngleAndTheExtent) {
  struct Case {
    POINT press, to;
    const char* pane;
  };
  // Rows are turned over (63 - 10 = 53) and the extent counts both end pixels: 40 - 8 + 1 = 33 by
  // 1. The angle is taken with y pointing up and carries a sign, hence -135 for a line going down
  // to the left.
  const Case cases[] = {
      {{8, 10}, {40, 10}, "(8,53), (40,53), 0.0\xB0 -> 33x1"},
      {{3, 4}, {13, 14}, "(3,59), (13,49), 45.0\xB0 -> 11x11"},
      {{20, 20}, {10, 10}, "(20,43), (10,53), -135.0\xB0 -> 11x11"},
  };
  for (const Case& c : cases) {
    const POINT pressWindow = WindowPoint(c.press), toWindow = WindowPoint(c.to);
    tool_.MouseDown(&surface_, &view_, &c.press, &pressWindow, 1);
    tool_.MouseMove(&surface_, &view_, &c.to, &toWindow, 1);
    EXPECT_EQ(surface_.statusText, "Line Tool: Alt to move, Ctrl to restrict rotation, Shift from center");
    EXPECT_EQ(surface_.paneText, c.pane);
    tool_.MouseUp(&surface_, &view_, &c.to, &toWindow, 0);
  }
}

using ClosedShapeToolTest = ToolFixture<BMPClosedShapeTool>;

// The move to (9, 9) carries key 32, which lifts the pen: no segment touches that point, and the
// next move, to (9, 1), opens the second figure. Each figure is closed by a line back to its own
// start. The release at (12, 4) repeats the last point and adds nothing.
TEST_F(ClosedShapeToolTest, LiftingThePenStartsASecondClosedFigure) {
  const POINT aux{0, 0};
  const POINT steps[] = {{5, 1}, {9, 9}, {9, 1}, {12, 4}};
  const uint32_t keys[] = {1, 1 | 32, 1, 1};
  const POINT press{1, 1};
  tool_.MouseDown(&surface_, &view_, &press, &aux, 1);
  for (int n = 0; n < 4; ++n) tool_.MouseMove(&surface_, &view_, &steps[n], &aux, keys[n]);
  tool_.MouseUp(&surface_, &view_, &steps[3], &aux, 0);
  ASSERT_EQ(surface_.strokes.size(), 1u);
  EXPECT_EQ(surface_.strokes[0].flags, 1u);
  // The first point keeps its marker bit as the first figure's start.
  const POINT first{C(1) | 1, C(1)};
  const std::vector<RecordedSegment> expected = {
      LineSegment(first, Centre(1, 1)),       LineSegment(Centre(1, 1), Centre(5, 1)),
      LineSegment(Centre(5, 1), first),       LineSegment(Centre(9, 1), Centre(12, 4)),
      LineSegment(Centre(12, 4), Centre(9, 1))};
  EXPECT_EQ(surface_.strokes[0].segments, expected) << Describe(surface_.strokes[0].segments);
  EXPECT_EQ(surface_.statusText, "Closed Shape Tool: Click to draw freehand shapes");
}

TEST_F(ClosedShapeToolTest, StoredListsOfAnyLengthReplay) {
  // Three whole points and a 5-byte tail, which is ignored.
  const int32_t xy[] = {C(1) | 1, C(1), C(4), C(1), C(4), C(4), 77};
  ParamValue value;
  // Seven integers are 28 bytes, so 25 are stored: three points of 8 bytes and one byte left over.
  // The three points close into three segments.
  value.SetBytes(xy, sizeof xy - 3);
  ASSERT_EQ(tool_.SetParams(&value, 1, FALSE), S_OK);
  tool_.Draw(&surface_, nullptr);
  ASSERT_EQ(surface_.strokes.size(), 1u);
  EXPECT_EQ(surface_.strokes[0].segments.size(), 3u);
  ParamValue empty;
  ASSERT_EQ(tool_.SetParams(&empty, 1, FALSE), S_OK);
  tool_.Draw(&surface_, nullptr);
  // A value without any bytes still produces a stroke, but one without segments.
  EXPECT_TRUE(surface_.strokes[1].segments.empty());
}

using PixelToolTest = ToolFixture<BMPDrawPixel>;

TEST_F(PixelToolTest, EverySegmentIsPaintedAtOnceAndTheWholeStrokeAtTheRelease) {
  const POINT aux{0, 0};
  const POINT press{2, 2};
  // The second move repeats the first point and must not paint again, so three moves give two
  // strokes.
  const POINT moves[] = {{5, 2}, {5, 2}, {5, 6}};
  tool_.MouseDown(&surface_, &view_, &press, &aux, 1);
  // The press sets the view's feedback to 0 for the length of the stroke, and the release gives
  // the former value back.
  EXPECT_EQ(view_.feedback, 0u);
  for (const POINT& p : moves) tool_.MouseMove(&surface_, &view_, &p, &aux, 1);
  tool_.MouseUp(&surface_, &view_, &moves[2], &aux, 0);
  // The dot, two distinct moves, and the release.
  ASSERT_EQ(surface_.strokes.size(), 4u);
  EXPECT_EQ(surface_.strokes[0].segments, std::vector<RecordedSegment>{LineSegment(Centre(2, 2), Centre(2, 2))});
  EXPECT_EQ(surface_.strokes[1].segments, std::vector<RecordedSegment>{LineSegment(Centre(2, 2), Centre(5, 2))});
  EXPECT_EQ(surface_.strokes[2].segments, std::vector<RecordedSegment>{LineSegment(Centre(5, 2), Centre(5, 6))});
  const std::vector<RecordedSegment> whole = {LineSegment(Centre(2, 2), Centre(2, 2)),
                                              LineSegment(Centre(2, 2), Centre(5, 2)),
                                              LineSegment(Centre(5, 2), Centre(5, 6))};
  EXPECT_EQ(surface_.strokes[3].segments, whole);
  EXPECT_EQ(surface_.strokes[3].flags, 2u);
  EXPECT_EQ(view_.feedback, 1u);
}

TEST_F(PixelToolTest, ACancelledStrokeGivesTheDisplayStateBack) {
  // Any value other than 0 would do; 7 shows that the saved state is returned and not a fixed one.
  view_.feedback = 7;
  Drag(&tool_, surface_, view_, {{2, 2}, {3, 3}, {3, 3}}, 1, 0x10000);
  EXPECT_EQ(view_.feedback, 7u);
}

// The press stores two points and each of the 5000 moves one, since neighbouring positions differ:
// 5002 points of 8 bytes, or 40016 bytes. This checks the exact size while the list grows far
// beyond a usual stroke.
TEST_F(PixelToolTest, ALongStrokeKeepsAnExactByteCount) {
  const POINT aux{0, 0};
  const POINT press{0, 0};
  tool_.MouseDown(&surface_, &view_, &press, &aux, 1);
  surface_.tool = nullptr;
  for (int n = 1; n <= 5000; ++n) {
    const POINT p{n % 100, n / 100};
    tool_.MouseMove(&surface_, &view_, &p, &aux, 1);
  }
  EXPECT_EQ(tool_.params()[0].bytes.size, 5002u * 8);
  const POINT last{0, 50};
  tool_.MouseUp(&surface_, &view_, &last, &aux, 0x10000);
}

}  // namespace
