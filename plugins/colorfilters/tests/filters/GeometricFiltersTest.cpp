// Move, Rotate and Stretch/Shrink through the resampler: fill modes, the
// faint-alpha rule, directions, the read they make and hostile values.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/tests/helpers/ServedFilters.h"

namespace {

using Pixel = std::array<uint16_t, 4>;

// Pushes parameters into the Move, Rotate and Size filters, applies them to a small numbered image
// and compares output pixels with the source pixel they should have come from. Number makes that
// possible: 205 can be read back as row 2, column 4. Each test pushes before it applies, because
// Push sets the filter's own values together with the fill mode and custom colour, and a later
// Push on the same filter replaces them. The surface records reads and commits, so the tests can
// also check how much was read and that a refused transform touched nothing.
class GeometricFiltersTest : public ServedFilterTest {
 protected:
  // Channel 0 is 100 y + x + 1, channel 1 is 7, alpha opaque.
  void Number(RecordingSurface& surface) {
    PaintCell(surface, [](int32_t x, int32_t y, uint16_t* p) {
      // The + 1 keeps 0 free, so a 0 in the output means fill and not the pixel at (0, 0). Values
      // repeat once a row is wider than 100, which is harmless here because the 300 wide surface
      // only serves a refused transform.
      p[0] = uint16_t(100 * y + x + 1);
      p[1] = 7;
      p[2] = 9;
      p[3] = 65535;
    });
  }
  // Replace Options: mode, then red, green, blue, alpha of the custom colour.
  HRESULT Push(IColorFilter* filter, std::vector<double> own, std::vector<bool> isDouble, int32_t mode) {
    // These five follow the filter's own values and are marked as not double, so own and isDouble
    // must have the same length on entry. The three colours differ so that a swapped channel
    // shows: channel 0 comes out as 700, the blue value.
    for (double v : {double(mode), 500.0, 600.0, 700.0, 65535.0}) {
      own.push_back(v);
      isDouble.push_back(false);
    }
    return PushValues(filter, own, isDouble);
  }
  // Here y counts from the top of the block's area, while TestBlock::At takes surface coordinates,
  // as At(8, 8) on a block starting at 8 shows.
  std::vector<uint16_t> Row0(const TestBlock& block, int32_t y) {
    std::vector<uint16_t> values;
    const int32_t w = block.block.area.right - block.block.area.left;
    for (int32_t x = 0; x < w; ++x) values.push_back(block.pixels[(size_t(y) * size_t(w) + size_t(x)) * 4]);
    return values;
  }
};

TEST_F(GeometricFiltersTest, MoveFillsWhatItUncoversByTheMode) {
  IColorFilter* move = Make(CLSID_BMPMoveCF);
  ASSERT_NE(move, nullptr);
  struct Case {
    const char* what;
    int32_t mode;
    std::vector<uint16_t> row;
    uint16_t firstAlpha;
  };
  // With a move of 2, output column x reads source column x - 2, so columns 0 and 1 read -2 and -1
  // and depend on the mode. Wrapping adds the width of 6 and gives columns 4 and 5, values 5 and
  // 6. An unknown mode must act like mode 0.
  const Case cases[] = {
      {"transparent", 0, {0, 0, 1, 2, 3, 4}, 0},
      {"leave original", 1, {1, 2, 1, 2, 3, 4}, 65535},
      {"custom colour", 2, {700, 700, 1, 2, 3, 4}, 65535},
      {"background", 3, {1000, 1000, 1, 2, 3, 4}, 65535},
      {"wrap around", 4, {5, 6, 1, 2, 3, 4}, 65535},
      {"a mode no page offers", 9, {0, 0, 1, 2, 3, 4}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new surface for each case keeps the commit count at one although the filter is reused.
    RecordingSurface surface(6, 2);
    Number(surface);
    surface.background[0] = 1000;
    ASSERT_EQ(Push(move, {2, 0}, {false, false}, c.mode), S_OK);
    TestBlock block({0, 0, 6, 2}, 65535);
    ASSERT_EQ(move->Apply(&surface, &block.block, 0), S_OK);
    ASSERT_EQ(surface.commits.size(), 1u);
    EXPECT_EQ(surface.commits[0].mergeCode, 1000u);
    EXPECT_EQ(Row0(block, 0), c.row);
    EXPECT_EQ(block.pixels[3], c.firstAlpha);
  }
}

// A move of 0 still goes through Apply and must not lose weak alpha: 100 of 65535 survives with
// its colour unchanged. Only alpha 0 is special, and its leftover colour 1000, 2000, 3000 is
// cleared to 0.
TEST_F(GeometricFiltersTest, MoveByNothingKeepsFaintPixelsOfDeepDocuments) {
  IColorFilter* move = Make(CLSID_BMPMoveCF);
  RecordingSurface surface(3, 1);
  const uint16_t faint[4] = {1000, 2000, 3000, 100};
  const uint16_t clear[4] = {1000, 2000, 3000, 0};
  const uint16_t opaque[4] = {1, 2, 3, 65535};
  surface.SetPixel(0, 0, faint);
  surface.SetPixel(1, 0, clear);
  surface.SetPixel(2, 0, opaque);
  ASSERT_EQ(Push(move, {0, 0}, {false, false}, 0), S_OK);
  TestBlock block({0, 0, 3, 1}, 65535);
  ASSERT_EQ(move->Apply(&surface, &block.block, 0), S_OK);
  EXPECT_EQ(block.pixels, (std::vector<uint16_t>{1000, 2000, 3000, 100, 0, 0, 0, 0, 1, 2, 3, 65535}));
}

TEST_F(GeometricFiltersTest, PositiveValuesMoveAndTurnTowardSmallerRows) {
  IColorFilter* move = Make(CLSID_BMPMoveCF);
  IColorFilter* rotate = Make(CLSID_BMPRotateCF);
  RecordingSurface surface(5, 5);
  Number(surface);
  ASSERT_EQ(Push(move, {0, 1}, {false, false}, 0), S_OK);
  TestBlock moved({0, 0, 5, 5}, 65535);
  ASSERT_EQ(move->Apply(&surface, &moved.block, 0), S_OK);
  // Output row 0 shows source row 1, so a vertical value of 1 shifts the image toward row 0.
  EXPECT_EQ(Row0(moved, 0), (std::vector<uint16_t>{101, 102, 103, 104, 105}));
  // The last row samples one past the image, which repeats the edge.
  EXPECT_EQ(moved.At(0, 4)[0], 401);
  // Rotate 90: the pixel right of the centre goes to the row above it.
  ASSERT_EQ(Push(rotate, {90, 100}, {true, true}, 0), S_OK);
  TestBlock turned({0, 0, 5, 5}, 65535);
  ASSERT_EQ(rotate->Apply(&surface, &turned.block, 0), S_OK);
  // Both checks fit one rule, output (x, y) reads source (y, 5 - x): (3, 4) reads column 4, row 2,
  // which is 205, and (2, 3) reads column 3, row 3, which is 304.
  EXPECT_EQ(turned.At(3, 4)[0], 100 * 2 + 4 + 1);
  EXPECT_EQ(turned.At(2, 3)[0], 100 * 3 + 3 + 1);
}

// Output column x reads 2 + (x - 2) * 100 / h, rounded down and held inside the image. At 200
// column 1 reads 1.5, so column 1 and value 2. At -100 column 0 reads 4, which is held at column 3
// and gives 4.
TEST_F(GeometricFiltersTest, StretchScalesAboutTheCentreAndMirrorsWhenNegative) {
  IColorFilter* size = Make(CLSID_BMPSizeCF);
  struct Case {
    int32_t h, v;
    std::vector<uint16_t> row;
  };
  // Bounds 0..4: centre 2, on pixel corners, so the mirror of column 0 is column 4, the edge repeated.
  const Case cases[] = {{200, 100, {2, 2, 3, 3}}, {-100, 100, {4, 4, 3, 2}}, {100, 100, {1, 2, 3, 4}}};
  for (const Case& c : cases) {
    RecordingSurface surface(4, 1);
    Number(surface);
    ASSERT_EQ(Push(size, {double(c.h), double(c.v), 0}, {false, false, false}, 0), S_OK);
    TestBlock block({0, 0, 4, 1}, 65535);
    ASSERT_EQ(size->Apply(&surface, &block.block, 0), S_OK);
    EXPECT_EQ(Row0(block, 0), c.row) << c.h;
  }
}

TEST_F(GeometricFiltersTest, WrapReadsOnlyWhatTheBlockReaches) {
  IColorFilter* move = Make(CLSID_BMPMoveCF);
  RecordingSurface surface(64, 64);
  Number(surface);
  ASSERT_EQ(Push(move, {2, 0}, {false, false}, 4), S_OK);
  TestBlock block({8, 8, 12, 12}, 65535);
  // The bounds are the whole image while the area is only 4 x 4, so wrapping has to use a period
  // of 64 and not the size of the block.
  block.block.bounds = {0, 0, 64, 64};
  ASSERT_EQ(move->Apply(&surface, &block.block, 0), S_OK);
  ASSERT_EQ(surface.readAreas.size(), 1u);
  const RECT& read = surface.readAreas[0];
  // The limit allows the 4 x 4 block a margin of up to three pixels a side, far below the 4096
  // pixels of a full read.
  EXPECT_LE((read.right - read.left) * (read.bottom - read.top), 10 * 10);
  EXPECT_EQ(block.At(8, 8)[0], 100 * 8 + 6 + 1);
  // At a seam the whole period is read, and the far side comes round.
  TestBlock seam({0, 0, 4, 4}, 65535);
  seam.block.bounds = {0, 0, 64, 64};
  ASSERT_EQ(move->Apply(&surface, &seam.block, 0), S_OK);
  // Column 0 reads -2, which wraps to column 62 and value 63; column 2 reads column 0 and value 1.
  EXPECT_EQ(seam.At(0, 0)[0], 63);
  EXPECT_EQ(seam.At(2, 0)[0], 1);
}

TEST_F(GeometricFiltersTest, TransformsWithoutAnInverseCommitNothing) {
  IColorFilter* rotate = Make(CLSID_BMPRotateCF);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Zoom 0 squashes the image to a point, and NaN would spread through the arithmetic. 1e300 is
  // finite, so a check for NaN or zero alone would not catch it.
  for (const auto& [angle, zoom] : {std::pair{0.0, 0.0}, std::pair{nan, 100.0}, std::pair{30.0, nan},
                                    std::pair{0.0, 1e300}}) {
    RecordingSurface surface(4, 4);
    Number(surface);
    ASSERT_EQ(Push(rotate, {angle, zoom}, {true, true}, 0), S_OK);
    TestBlock block({0, 0, 4, 4}, 65535);
    EXPECT_EQ(rotate->Apply(&surface, &block.block, 0), E_FAIL) << angle << " " << zoom;
    EXPECT_TRUE(surface.commits.empty());
    // The refusal has to come before the source is read, not just before the commit.
    EXPECT_EQ(surface.reads, 0);
  }
  // At 3e-6 % each step and the start fit the fixed-point walk, but the far
  // corner of a block away from the centre lies beyond it.
  RecordingSurface wide(300, 300);
  Number(wide);
  ASSERT_EQ(Push(rotate, {30.0, 3e-6}, {true, true}, 0), S_OK);
  // A zoom of 3e-6 % is a factor of 3e-8, so one output pixel spans about 33 million source
  // pixels. The far corner lies 104 pixels from the centre at 150, some 3.5 billion source pixels
  // away, while the near corner is only 40 from it.
  TestBlock far({190, 190, 254, 254}, 65535);
  far.block.bounds = {0, 0, 300, 300};
  EXPECT_EQ(rotate->Apply(&wide, &far.block, 0), E_FAIL);
  EXPECT_TRUE(wide.commits.empty());
}

}  // namespace
