/*
 * Builds paths from lines and Bezier curves and walks them as straight segments. Points are stored
 * with flags that tell where a segment starts and how it ends; the walk turns them into segments
 * and applies the path's matrix on the way. Two helpers carry most tests: one collects the
 * flattened segments, the other the stored flags, so storage and output are checked apart. Some
 * tests append raw points instead, to form lists that the add methods would not produce.
 */
#include "imaging/document/OutlinePath.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Segment = std::array<int32_t, 4>;

std::vector<Segment> Flatten(const OutlinePath& path) {
  std::vector<Segment> out;
  // The cursor starts at 0 and carries the place in the walk from call to call, so it must not be
  // changed in between. CountSegments has to agree with the number of segments the walk yields.
  uint32_t cursor = 0;
  Segment s;
  while (path.NextFlatSegment(cursor, s[0], s[1], s[2], s[3]) == kStatusOk) out.push_back(s);
  EXPECT_EQ(path.CountSegments(), out.size());
  return out;
}

std::vector<uint32_t> Flags(const OutlinePath& path) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < path.Points().Count(); ++i) out.push_back(path.Points()[i].flags);
  return out;
}

// Coordinates per pixel, as the step thresholds below count them: 6 pixels are 98304 units.
constexpr int32_t kPixel = 16384;

TEST(OutlinePath, LinesJoinIntoFigures) {
  OutlinePath joined;
  ASSERT_EQ(joined.AddLine(0, 0, 10, 0), kStatusOk);
  ASSERT_EQ(joined.AddLine(10, 0, 10, 10), kStatusOk);
  // The shared point (10, 0) is stored once. It ends the first line with 0x2 and gains 0x100
  // because another segment goes on from it, which makes 0x102.
  EXPECT_EQ(Flags(joined), (std::vector<uint32_t>{0x101, 0x102, 0x2}));
  EXPECT_EQ(Flatten(joined), (std::vector<Segment>{{0, 0, 10, 0}, {10, 0, 10, 10}}));

  OutlinePath apart;
  ASSERT_EQ(apart.AddLine(0, 0, 10, 0), kStatusOk);
  ASSERT_EQ(apart.AddLine(20, 0, 30, 5), kStatusOk);
  // The second line starts somewhere else, so it gets its own starting point and the list holds
  // four points, not three.
  EXPECT_EQ(Flags(apart), (std::vector<uint32_t>{0x101, 0x2, 0x101, 0x2}));
  EXPECT_EQ(Flatten(apart), (std::vector<Segment>{{0, 0, 10, 0}, {20, 0, 30, 5}}));
}

TEST(OutlinePath, CurvesFlattenByTheirSize) {
  OutlinePath path;
  ASSERT_EQ(path.AddBezier(0, 0, 30000, 0, 30000, 30000, 0, 30000), kStatusOk);
  EXPECT_EQ(Flags(path), (std::vector<uint32_t>{0x101, 0x10, 0x20, 0x40}));
  // Three steps put points at t = 1/3 and 2/3. At 1/3, x is 18/27 of 30000 = 20000 and y is 7/27
  // of 30000 = 7777.8, which is rounded to 7778.
  EXPECT_EQ(Flatten(path),
            (std::vector<Segment>{{0, 0, 20000, 7778}, {20000, 7778, 20000, 22222}, {20000, 22222, 0, 30000}}));

  // Just under 6 pixels apart still takes the least of 3 steps; 8 pixels take 4.
  OutlinePath near;
  ASSERT_EQ(near.AddBezier(0, 0, 0, 0, 0, 0, 6 * kPixel - 1, 0), kStatusOk);
  EXPECT_EQ(near.CountSegments(), 3u);
  OutlinePath far;
  // The 8 pixels are 4 across plus 4 down. The straight distance, about 5.7 pixels, would be below
  // the 6 that still take 3 steps.
  ASSERT_EQ(far.AddBezier(0, 0, 0, 0, 0, 0, 4 * kPixel, 4 * kPixel), kStatusOk);
  EXPECT_EQ(far.CountSegments(), 4u);

  // A fixed step count replaces the one taken from the size, which was 3 for this curve.
  near.SetStepCount(10);
  const std::vector<Segment> tenSteps = Flatten(near);
  ASSERT_EQ(tenSteps.size(), 10u);
  EXPECT_EQ(tenSteps.back()[2], 6 * kPixel - 1);
  EXPECT_EQ(tenSteps.back()[3], 0);
  // Each step must start exactly where the one before ended, or rounding would open gaps in the
  // outline.
  for (size_t i = 1; i < tenSteps.size(); ++i) {
    EXPECT_EQ(tenSteps[i][0], tenSteps[i - 1][2]);
    EXPECT_EQ(tenSteps[i][1], tenSteps[i - 1][3]);
  }
}

TEST(OutlinePath, CurveAndLineShareAFigure) {
  OutlinePath path;
  ASSERT_EQ(path.AddLine(0, 0, 100, 0), kStatusOk);
  ASSERT_EQ(path.AddBezier(100, 0, 100, 50, 100, 50, 100, 100), kStatusOk);
  ASSERT_EQ(path.AddLine(100, 100, 0, 100), kStatusOk);
  // Both joints are shared: 0x102 ends the line and starts the curve, 0x140 ends the curve and
  // starts the last line. That makes 1 + 3 + 1 segments.
  EXPECT_EQ(Flags(path), (std::vector<uint32_t>{0x101, 0x102, 0x10, 0x20, 0x140, 0x2}));
  const std::vector<Segment> segments = Flatten(path);
  ASSERT_EQ(segments.size(), 5u);
  EXPECT_EQ(segments.front(), (Segment{0, 0, 100, 0}));
  EXPECT_EQ(segments.back(), (Segment{100, 100, 0, 100}));
}

TEST(OutlinePath, MatrixMovesEveryFlattenedPoint) {
  OutlinePath path;
  ASSERT_EQ(path.AddLine(0, 0, 10, 20), kStatusOk);
  ASSERT_EQ(path.AddBezier(40, 40, 50, 40, 60, 60, 70, 70), kStatusOk);
  const std::vector<Segment> before = Flatten(path);
  path.Offset(5, -3);
  std::vector<Segment> after = Flatten(path);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(after[i], (Segment{before[i][0] + 5, before[i][1] - 3, before[i][2] + 5, before[i][3] - 3}));

  // Scaled results truncate toward zero.
  OutlinePath scaled;
  ASSERT_EQ(scaled.AddLine(3, -3, 1, 1), kStatusOk);
  scaled.Matrix().SetScale(0.5, 0.5);
  // 1.5 becomes 1, -1.5 becomes -1 and 0.5 becomes 0; rounding down would give -2 for the second.
  EXPECT_EQ(Flatten(scaled), (std::vector<Segment>{{1, -1, 0, 0}}));
}

TEST(OutlinePath, AppendTranslatedMovesByTheTranslationDifference) {
  OutlinePath other;
  ASSERT_EQ(other.AddLine(0, 0, 10, 10), kStatusOk);
  other.Offset(10.7, -2.9);
  OutlinePath path;
  path.Offset(0.5, 0);
  // The appended points move by 10.7 - 0.5 = 10.2 in x and by -2.9 in y. After truncation the
  // first lands on (10, -2), and the x of the second, 20.2, on 20.
  ASSERT_EQ(path.AppendTranslated(other), kStatusOk);
  ASSERT_EQ(path.Points().Count(), 2u);
  EXPECT_EQ(path.Points()[0].x, 10);
  EXPECT_EQ(path.Points()[0].y, -2);
  EXPECT_EQ(path.Points()[1].x, 20);
}

// Damaged or incomplete point lists end the walk instead of reading past them.
TEST(OutlinePath, PathsThatStartNoSegment) {
  OutlinePath single;
  // A lone starting point has no second end, so no segment comes out.
  ASSERT_EQ(single.Points().Append({kPathMove, 1, 1}), kStatusOk);
  EXPECT_EQ(Flatten(single), std::vector<Segment>{});

  OutlinePath empty;
  EXPECT_EQ(empty.CountSegments(), 0u);

  OutlinePath cutShort;
  ASSERT_EQ(cutShort.Points().Append({kPathMove, 0, 0}), kStatusOk);
  ASSERT_EQ(cutShort.Points().Append({kPathControl1, 5, 5}), kStatusOk);
  // Both control points are there but the curve's end is not, so the curve is dropped whole.
  ASSERT_EQ(cutShort.Points().Append({kPathControl2, 9, 9}), kStatusOk);
  EXPECT_EQ(cutShort.CountSegments(), 0u);

  OutlinePath stray;
  ASSERT_EQ(stray.Points().Append({kPathMove, 0, 0}), kStatusOk);
  // A curve end straight after the start lacks its control points and must not be taken for a
  // line.
  ASSERT_EQ(stray.Points().Append({kPathCurveEnd, 5, 5}), kStatusOk);
  EXPECT_EQ(stray.CountSegments(), 0u);
}

TEST(OutlinePath, HugeCurvesKeepTheCursorApart) {
  OutlinePath path;
  // The x span of 4000000000 does not fit in 32 signed bits. The step count must stop at
  // kMaxCurveSteps, and the walk must still reach the line stored after the curve.
  ASSERT_EQ(path.AddBezier(-2000000000, 0, 0, 0, 0, 0, 2000000000, 2000000000), kStatusOk);
  ASSERT_EQ(path.AddLine(1, 2, 3, 4), kStatusOk);
  const std::vector<Segment> segments = Flatten(path);
  ASSERT_EQ(segments.size(), OutlinePath::kMaxCurveSteps + 1);
  EXPECT_EQ(segments.back(), (Segment{1, 2, 3, 4}));
}

}  // namespace
