/*
 * Checks how a path of fixed-point edges is turned into a block of 64-bit pixels whose fourth word
 * is the coverage. Most tests build a polygon with At, fill it through Fill and read single pixels
 * with CoverageAt, which gives zero outside the block. The results are held against worked sizes,
 * against a fill at five times the scale, against FreeType, and against the same shape moved clear
 * of the clipping. Extreme coordinates, an empty path and a cancelled fill complete the set.
 */
#include "pluginhost/pen/PathCoverage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "pluginhost/tests/helpers/PolygonPath.h"

namespace {

// Large enough that the shapes filled with it are not cut on the right or at the bottom; tests of
// clipping pass a small cell instead.
constexpr int32_t kBigCell = 1 << 20;

const uint16_t* PixelAt(const PathCoverage& c, int32_t x, int32_t y) {
  const RECT& a = c.block.area;
  if (x < a.left || y < a.top || x >= a.right || y >= a.bottom) return nullptr;
  // Rows follow each other without padding, four words a pixel, starting at the area's top left
  // corner. In an area 45 wide starting at (8, 8), pixel (10, 9) begins at word (1 * 45 + 2) * 4 =
  // 188. The cast keeps the product in 64 bits.
  return c.Pixels() + (static_cast<int64_t>(y - a.top) * (a.right - a.left) + (x - a.left)) * 4;
}

uint32_t CoverageAt(const PathCoverage& c, int32_t x, int32_t y) {
  const uint16_t* p = PixelAt(c, x, y);
  // A pixel outside the block counts as uncovered, so blocks with different areas can be compared
  // point by point.
  return p ? p[3] : 0;
}

// The cell is square, with the same limit for width and height, and no progress is reported.
HRESULT Fill(const std::vector<FixedPoint>& points, bool antialias, PathCoverage& out, int32_t cell = kBigCell) {
  OutlinePath path;
  AddPolygon(path, points);
  return FillPathCoverage(path, antialias, cell, cell, nullptr, out);
}

// Rounds to the nearest fixed-point step, for negative coordinates too, where a plain cast would
// cut towards zero.
FixedPoint At(double x, double y) { return {std::llround(x * kPixel), std::llround(y * kPixel)}; }

TEST(PathCoverageTest, SupersamplesOnlySmallShapesWithAntialias) {
  // A large area alone does not rule supersampling out: 8005 by 25 uses it and 45 by 45 does not.
  // A box of 2 by 2 is refused as well, and without antialias even 25 by 45 is.
  struct Case {
    int64_t w, h;
    bool antialias, expected;
  } cases[] = {
      {25, 45, true, true}, {45, 45, true, false}, {8005, 25, true, true},
      {2, 2, true, false},  {25, 45, false, false},
  };
  for (const Case& c : cases) EXPECT_EQ(UsesSupersampling(c.w, c.h, c.antialias), c.expected) << c.w << "x" << c.h;

  // A triangle 20 wide and 40 high holds the five-times grid (a marking word
  // and the coverage a pixel) and the reduced block.
  PathCoverage small;
  ASSERT_EQ(Fill({At(10, 10), At(30, 10), At(20, 50)}, true, small), S_OK);
  const uint64_t reducedBytes = 25 * 45 * 8;
  // The block takes 8 bytes a pixel, and the grid 25 cells of 4 bytes: 9000 + 112500 = 121500
  // bytes for the box of 25 by 45.
  EXPECT_EQ(small.peakBytes, reducedBytes + 25 * 25 * 45 * 4);
  PathCoverage large;
  ASSERT_EQ(Fill({At(10, 10), At(50, 10), At(30, 50)}, true, large), S_OK);
  // At 45 by 45 no grid is made, so the peak is the block alone, 16200 bytes.
  EXPECT_EQ(large.peakBytes, uint64_t{45} * 45 * 8);
  EXPECT_EQ(large.block.kind, kBlockPixels64);
  // The box is wider than the shape by 2 pixels on the left and 3 on the right, so 10 to 50
  // becomes 8 to 53.
  EXPECT_EQ(large.block.area.left, 8);
  EXPECT_EQ(large.block.area.right, 53);
}

TEST(PathCoverageTest, CentreLineEdgesToggleByTheRowsTheyCross) {
  // Without antialias only the marking decides what lies inside.
  OutlinePath horizontal;
  // A single open line at height 5.5, the centre of row 5: it marks the pixels along its length in
  // that row and nothing above it or past its end.
  horizontal.AddLine(4 * kPixel, 5 * kPixel + kPixel / 2, 12 * kPixel, 5 * kPixel + kPixel / 2);
  PathCoverage h;
  ASSERT_EQ(FillPathCoverage(horizontal, false, kBigCell, kBigCell, nullptr, h), S_OK);
  EXPECT_EQ(CoverageAt(h, 8, 5), 65535u);
  EXPECT_EQ(CoverageAt(h, 13, 5), 0u);
  EXPECT_EQ(CoverageAt(h, 8, 4), 0u);

  OutlinePath vertical;
  // One edge alone has no partner to switch the fill off again, so each row it crosses stays
  // covered up to the block's right side. It runs from 2 to 9 and so crosses rows 2 to 8.
  vertical.AddLine(4 * kPixel + 100, 2 * kPixel, 4 * kPixel + 100, 9 * kPixel);
  PathCoverage v;
  ASSERT_EQ(FillPathCoverage(vertical, false, kBigCell, kBigCell, nullptr, v), S_OK);
  for (int32_t y = v.block.area.top; y < v.block.area.bottom; ++y) {
    const bool crossed = y >= 2 && y < 9;
    EXPECT_EQ(CoverageAt(v, 6, y), crossed ? 65535u : 0u) << y;
    EXPECT_EQ(CoverageAt(v, v.block.area.right - 1, y), crossed ? 65535u : 0u) << y;
  }
}

TEST(PathCoverageTest, FiveTimesResultIsTheBoxReductionOfTheScaledFill) {
  const std::vector<FixedPoint> shape = {At(3.3, 4.1), At(21.7, 6.4), At(11.2, 38.9)};
  PathCoverage small;
  ASSERT_EQ(Fill(shape, true, small), S_OK);
  ASSERT_EQ(small.peakBytes % 26, 0u);

  std::vector<FixedPoint> scaled;
  // Scales the fixed-point values already rounded by At, so the large shape is exactly five times
  // the small one.
  for (const FixedPoint& p : shape) scaled.push_back({p.x * 5, p.y * 5});
  PathCoverage reference;
  ASSERT_EQ(Fill(scaled, true, reference), S_OK);
  // The reference has to be filled directly; if it were supersampled too, the test would compare
  // one reduction with another.
  ASSERT_FALSE(UsesSupersampling(reference.block.area.right - reference.block.area.left,
                                 reference.block.area.bottom - reference.block.area.top, true));

  const RECT& a = small.block.area;
  for (int32_t y = a.top; y < a.bottom; ++y) {
    for (int32_t x = a.left; x < a.right; ++x) {
      uint32_t sum = 0;
      for (int32_t j = 0; j < 5; ++j)
        for (int32_t i = 0; i < 5; ++i) sum += CoverageAt(reference, 5 * x + i, 5 * y + j);
      // Each pixel is the mean of its 5 by 5 cells, rounded down: 12 full cells give 12 * 65535 /
      // 25 = 31456.
      ASSERT_EQ(CoverageAt(small, x, y), sum / 25) << x << " " << y;
    }
  }
}

// FreeType's even-odd fill of the same polygon into an 8-bit buffer of the box.
std::vector<uint8_t> FreeTypeFill(const std::vector<FixedPoint>& points, int32_t left, int32_t top, int32_t width,
                                  int32_t height) {
  FT_Library library;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  FT_Outline outline;
  EXPECT_EQ(FT_Outline_New(library, static_cast<FT_UInt>(points.size()), 1, &outline), 0);
  for (size_t i = 0; i < points.size(); ++i) {
    // 26.6 with y upwards, so the buffer's first row is the box's top.
    outline.points[i].x = (points[i].x >> 8) - left * 64;
    outline.points[i].y = (top + height) * 64 - (points[i].y >> 8);
    outline.tags[i] = FT_CURVE_TAG_ON;
  }
  // FreeType wants the index of the contour's last point here, not the number of points.
  outline.contours[0] = static_cast<short>(points.size() - 1);
  // Random polygons cross themselves, and FreeType's default non-zero rule would fill overlaps
  // that even-odd leaves open.
  outline.flags |= FT_OUTLINE_EVEN_ODD_FILL;
  std::vector<uint8_t> buffer(static_cast<size_t>(width) * height);
  FT_Raster_Params params = {};
  FT_Bitmap target = {};
  target.rows = static_cast<unsigned>(height);
  target.width = static_cast<unsigned>(width);
  // A positive pitch makes the first row in memory the top one, as in our block.
  target.pitch = width;
  target.buffer = buffer.data();
  target.num_grays = 256;
  target.pixel_mode = FT_PIXEL_MODE_GRAY;
  params.target = &target;
  params.flags = FT_RASTER_FLAG_AA;
  EXPECT_EQ(FT_Outline_Render(library, &outline, &params), 0);
  FT_Outline_Done(library, &outline);
  FT_Done_FreeType(library);
  return buffer;
}

double DistanceToSegment(double px, double py, const FixedPoint& a, const FixedPoint& b) {
  const double ax = a.x / double(kPixel), ay = a.y / double(kPixel), bx = b.x / double(kPixel),
               by = b.y / double(kPixel);
  const double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
  // The position of the nearest point along the segment, held to its ends by the clamp. From (0,
  // 0) to (10, 0), the point (13, 4) gives 1.3, cut to 1, and so a distance of 5. Here len is the
  // squared length; it is zero when both ends coincide, and the check avoids that division.
  double t = len > 0 ? ((px - ax) * dx + (py - ay) * dy) / len : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

TEST(PathCoverageTest, RandomPolygonsAgreeWithFreeTypeAwayFromTheirEdges) {
  // The fixed seed repeats the same polygons on each run, so a failing round can be found again.
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int64_t> coordinate(0, 160 * 64);
  std::uniform_int_distribution<int> corners(3, 12);
  for (int round = 0; round < 40; ++round) {
    std::vector<FixedPoint> points(static_cast<size_t>(corners(random)));
    // Corners lie on 64ths of a pixel between 20 and 180. Shifting left by 8 gives our fixed-point
    // form, and FreeTypeFill shifts right by 8, so both fills see exactly the same corners.
    for (FixedPoint& p : points) p = {(coordinate(random) + 20 * 64) << 8, (coordinate(random) + 20 * 64) << 8};
    PathCoverage ours;
    ASSERT_EQ(Fill(points, true, ours), S_OK);
    const RECT& a = ours.block.area;
    const int32_t w = a.right - a.left, h = a.bottom - a.top;
    const std::vector<uint8_t> peer = FreeTypeFill(points, a.left, a.top, w, h);
    int checked = 0;
    for (int32_t y = a.top; y < a.bottom; ++y) {
      for (int32_t x = a.left; x < a.right; ++x) {
        const uint16_t* p = PixelAt(ours, x, y);
        ASSERT_EQ(p[0] | p[1] | p[2], 0) << x << " " << y;
        double nearest = 1e9;
        for (size_t i = 0; i < points.size(); ++i) {
          nearest = std::min(nearest, DistanceToSegment(x + 0.5, y + 0.5, points[i], points[(i + 1) % points.size()]));
        }
        // Near an edge the two rasterisers may share out partial coverage differently. Farther
        // away a pixel is either full or empty, so the high byte has to match exactly.
        if (nearest <= 2.0) continue;
        ++checked;
        ASSERT_EQ(p[3] >> 8, peer[static_cast<size_t>((y - a.top) * w + (x - a.left))])
            << "round " << round << " at " << x << " " << y;
      }
    }
    // Guards against a round that passes only because all its pixels were skipped.
    EXPECT_GT(checked, 0);
  }
}

TEST(PathCoverageTest, ClippedFillEqualsTheUnclippedOneInsideTheCell) {
  // A disc around the cell's corner, a sliver and a thin band reaching far
  // beyond it; the unclipped fill is the same shape moved clear of the margin.
  std::vector<FixedPoint> disc;
  for (int i = 0; i < 64; ++i) {
    const double angle = i * 2 * M_PI / 64;
    // The cell's far corner (60, 60) is about 79.2 from the centre (3, 5), just inside the radius
    // of 80, so the disc's outline runs close around the cell.
    disc.push_back(At(3 + 80 * std::cos(angle), 5 + 80 * std::sin(angle)));
  }
  const std::vector<FixedPoint> sliver = {At(-300, -290), At(400, 403), At(400, 410)};
  const std::vector<FixedPoint> band = {At(-500, 20.3), At(500, 20.3), At(500, 27.6), At(-500, 27.6)};
  constexpr int32_t kMove = 1000;
  for (const auto& shape : {disc, sliver, band}) {
    std::vector<FixedPoint> moved;
    // A move by whole pixels keeps each edge's position within its pixel, so the coverage must
    // come out the same.
    for (const FixedPoint& p : shape) moved.push_back({p.x + kMove * kPixel, p.y + kMove * kPixel});
    PathCoverage clipped, whole;
    ASSERT_EQ(Fill(shape, true, clipped, 60), S_OK);
    ASSERT_EQ(Fill(moved, true, whole), S_OK);
    // The clipped block may reach 2 pixels beyond the cell of 60 on either side, from -2 to 62.
    EXPECT_GE(clipped.block.area.left, -2);
    EXPECT_LE(clipped.block.area.right, 62);
    // While area is clipped, bounds keeps the extent of the whole shape, so it matches the
    // unclipped block after the move.
    EXPECT_EQ(clipped.block.bounds.left + kMove, whole.block.area.left);
    EXPECT_EQ(clipped.block.bounds.bottom + kMove, whole.block.area.bottom);
    for (int32_t y = 0; y < 60; ++y)
      for (int32_t x = 0; x < 60; ++x)
        ASSERT_EQ(CoverageAt(clipped, x, y), CoverageAt(whole, x + kMove, y + kMove)) << x << " " << y;
  }
}

TEST(PathCoverageTest, ExtremeCoordinatesStayInsideTheCellAndItsMargin) {
  // Close to the 32-bit limit, about 131072 pixels out. The distance between two such corners no
  // longer fits in 32 bits, which puts the edge arithmetic to the test.
  const int64_t far = int64_t{INT32_MAX} - 3;
  const std::vector<std::vector<FixedPoint>> shapes = {
      {{-far, -far}, {far, -far}, {far, far}, {-far, far}},
      {{-far, 10 * kPixel}, {far, 12 * kPixel}, {far, 14 * kPixel}},
      {{5 * kPixel, 5 * kPixel}, {5 * kPixel + 7, 5 * kPixel}, {5 * kPixel, 5 * kPixel + 7}},
  };
  for (const auto& shape : shapes) {
    PathCoverage out;
    ASSERT_EQ(Fill(shape, true, out, 40), S_OK);
    // The last triangle is only 7 fixed-point steps wide, far less than a pixel, so an empty
    // result is accepted for it.
    if (out.IsEmpty()) continue;
    EXPECT_GE(out.block.area.left, -2);
    EXPECT_GE(out.block.area.top, -2);
    EXPECT_LE(out.block.area.right, 42);
    EXPECT_LE(out.block.area.bottom, 42);
  }
  PathCoverage whole;
  ASSERT_EQ(Fill(shapes[0], true, whole, 40), S_OK);
  // The huge square surrounds the cell, so a pixel in the middle must be full although all four
  // edges lie far outside.
  EXPECT_EQ(CoverageAt(whole, 20, 20), 65535u);
}

TEST(PathCoverageTest, EmptyPathCoversNothingAndFailedProgressEndsTheFill) {
  OutlinePath empty;
  PathCoverage none;
  EXPECT_EQ(FillPathCoverage(empty, true, 100, 100, nullptr, none), S_OK);
  EXPECT_TRUE(none.IsEmpty());

  OutlinePath square;
  AddPolygon(square, {At(10, 10), At(60, 10), At(60, 60), At(10, 60)});
  int reports = 0;
  PathCoverage cancelled;
  const HRESULT result = FillPathCoverage(
      square, true, 100, 100, [&](float) { return ++reports == 3 ? E_ABORT : S_OK; }, cancelled);
  EXPECT_EQ(result, E_ABORT);
  EXPECT_EQ(reports, 3);
  EXPECT_TRUE(cancelled.IsEmpty());
}

}  // namespace
