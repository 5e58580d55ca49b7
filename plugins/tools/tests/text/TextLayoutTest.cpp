// The text layout with a real TrueType face ("Arial" answers from DejaVu
// Sans): the drop point on the first baseline by alignment, the next line
// below by its own height, spaces, and bitmap glyphs through the fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "plugins/tools/tests/helpers/ToolTestHost.h"
#include "plugins/tools/text/TextLayout.h"

namespace {

// Leaves the group open; the tests add their text and the closing brace. fs32 gives a size of 16.
const std::string kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\f0\\fs32 ";

// The smallest x and y over a path's points.
POINT LowestPoint(PathHandle path) {
  // Starts at the largest values, so a path without points returns INT_MAX for both. Control
  // points of curves count too, which is harmless for comparing the same glyph in two places.
  POINT low{INT_MAX, INT_MAX};
  for (const RecordedSegment& s : ToolTestSurface::PathOf(path).segments) {
    for (const POINT& p : s.points) {
      low.x = std::min(low.x, p.x);
      low.y = std::min(low.y, p.y);
    }
  }
  return low;
}

// Lays out one document and keeps its surface alive as long as the paths made on it, which the
// destructor deletes. The constructor uses EXPECT because a fatal assertion cannot be used in one.
struct Layout {
  ToolTestSurface surface;
  std::vector<PathHandle> paths;
  std::vector<TextLine> lines;
  Layout(const std::string& body, int32_t alignment, POINT at = {100, 200}) {
    EXPECT_EQ(BuildTextPaths(&surface, at, kHead + body + "}", alignment, &paths, &lines), S_OK);
  }
  ~Layout() {
    for (PathHandle& path : paths) surface.DeletePath(&path);
  }
};

TEST(TextLayoutTest, TheDropPointSitsOnTheFirstBaselineByAlignment) {
  Layout left("ab\\par c", 0), centre("ab\\par c", 1), right("ab\\par c", 2);
  // There is one path for each of a, b and c, and none for the line break.
  ASSERT_EQ(left.paths.size(), 3u);
  ASSERT_EQ(left.lines.size(), 2u);
  const int64_t w0 = left.lines[0].width, w1 = left.lines[1].width;
  EXPECT_GT(w0, w1);
  // The same glyph is compared in both layouts, so its own side bearing cancels out and only the
  // shift of the line is left: half the width when centred, the full width when aligned right.
  EXPECT_EQ(LowestPoint(left.paths[0]).x - LowestPoint(centre.paths[0]).x, w0 / 2);
  EXPECT_EQ(LowestPoint(left.paths[0]).x - LowestPoint(right.paths[0]).x, w0);
  // The second line is centred on its own width.
  EXPECT_EQ(LowestPoint(left.paths[2]).x - LowestPoint(centre.paths[2]).x, w1 / 2);
  // And lies below the first by its own height.
  Layout alone("c", 0);
  // y grows upwards, so a line that lies lower has a negative height. Laid out alone, the same
  // letter sits on the first baseline and gives the reference for the drop.
  EXPECT_LT(left.lines[1].height, 0);
  EXPECT_EQ(LowestPoint(left.paths[2]).y - LowestPoint(alone.paths[0]).y, left.lines[1].height);
  EXPECT_EQ(LowestPoint(left.paths[2]).x, LowestPoint(alone.paths[0]).x);
}

TEST(TextLayoutTest, ASpaceIsAnEmptyPathThatMovesThePen) {
  Layout text("a b", 0);
  ASSERT_EQ(text.paths.size(), 3u);
  EXPECT_TRUE(ToolTestSurface::PathOf(text.paths[1]).segments.empty());
  Layout tight("ab", 0);
  // The letter b follows a directly in the second layout, so any greater x in the first comes from
  // the advance of the space.
  EXPECT_GT(LowestPoint(text.paths[2]).x, LowestPoint(tight.paths[1]).x);
}

TEST(TextLayoutTest, AnEmptyDocumentMakesOneEmptyLine) {
  ToolTestSurface surface;
  std::vector<PathHandle> paths;
  std::vector<TextLine> lines;
  // Even without any RTF the call succeeds and gives one line of zero width and height.
  EXPECT_EQ(BuildTextPaths(&surface, {0, 0}, "", 0, &paths, &lines), S_OK);
  EXPECT_TRUE(paths.empty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].width, 0);
  EXPECT_EQ(lines[0].height, 0);
}

TEST(TextLayoutTest, HugeRunsAreLaidOutAtThePanelsLargestSize) {
  // The first size is far beyond the second, yet both must come out equally wide, because sizes
  // above the limit are cut to it before layout.
  Layout huge("\\fs2000000 W", 0), largest("\\fs3276 W", 0);
  ASSERT_EQ(huge.lines.size(), 1u);
  EXPECT_EQ(huge.lines[0].width, largest.lines[0].width);
  EXPECT_GT(huge.lines[0].width, int64_t{INT_MAX} / 100) << "wider than 32 bits hold at 48 points";
}

TEST(TextLayoutTest, BitmapGlyphsGoThroughTheFillInTheirBoxes) {
  for (uint32_t antialias : {0u, 1u}) {
    ToolTestSurface surface;
    // The first entry of the canvas information switches antialiasing, and with it gray or mono
    // glyph bitmaps.
    surface.canvasInfo[0] = antialias;
    EXPECT_EQ(BuildTextBitmaps(&surface, {10, 50}, kHead + "Hi x}", 0), S_OK);
    ASSERT_EQ(surface.fillBlocks.size(), 3u) << "no block for the space";
    for (const RecordedBlock& block : surface.fillBlocks) {
      uint32_t most = 0;
      for (uint32_t c : block.coverage) most = std::max(most, c);
      // Full coverage depends on the bitmap kind: the highest gray level 64 gives 64 * 1020 =
      // 65280, a mono pixel 65535.
      EXPECT_EQ(most, antialias ? 65280u : 65535u);
      EXPECT_GE(block.area.left, 10);
      // top is the lower edge, as y grows upwards, so each glyph must reach down at least to the
      // baseline at 50.
      EXPECT_LE(block.area.top, 50);
    }
    EXPECT_LT(surface.fillBlocks[0].area.right, surface.fillBlocks[2].area.left);
  }
}

TEST(TextLayoutTest, LeadBytesFollowTheRunsOwnCodePage) {
  EXPECT_TRUE(IsLeadByte(932, 0x81));
  EXPECT_TRUE(IsLeadByte(932, 0xE0));
  // In code page 932 the lead bytes form two ranges, 0x81 to 0x9F and 0xE0 to 0xFC, and 0xA0 falls
  // in the gap. 1252 has single bytes only, so 0x81 leads nothing there.
  EXPECT_FALSE(IsLeadByte(932, 0xA0));
  EXPECT_TRUE(IsLeadByte(936, 0xFE));
  EXPECT_FALSE(IsLeadByte(1252, 0x81));
}

}  // namespace
