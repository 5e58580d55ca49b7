// Sharpen, Emboss, Dilate and Erode through CorvMain: their margins, edge
// pixels and coverage.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/tests/helpers/ServedFilters.h"

namespace {

using Pixel = std::array<uint16_t, 4>;

// Runs four filters that read a pixel's neighbours over one 5 x 5 cell and checks pixels at the
// centre, beside it, diagonal to it and on the border. Spot or PaintCell fills the source, Run
// applies the filter to the whole cell, and At copies a result out of the block. Surface and block
// belong to the fixture and live through all cases of a test, so commits pile up and the block's
// alpha, which is the coverage going in, is also the result coming out. Tests that need a fresh
// count or coverage reset it themselves.
class NeighbourFiltersTest : public ServedFilterTest {
 protected:
  // A 5 x 5 opaque cell of grey g with one pixel (2, 2) of grey spot, the
  // whole cell as the block at the given coverage.
  void Spot(uint16_t g, uint16_t spot) {
    PaintCell(surface, [&](int32_t x, int32_t y, uint16_t* p) {
      const uint16_t v = x == 2 && y == 2 ? spot : g;
      p[0] = p[1] = p[2] = v;
      p[3] = 65535;
    });
  }
  Pixel At(int32_t x, int32_t y) {
    const uint16_t* p = block.At(x, y);
    return {p[0], p[1], p[2], p[3]};
  }
  HRESULT Run(IColorFilter* filter) { return filter->Apply(&surface, &block.block, 0); }

  RecordingSurface surface{5, 5};
  TestBlock block{{0, 0, 5, 5}, 65535};
};

TEST_F(NeighbourFiltersTest, SharpenKeepsFlatAreasAsItsSinglePrecisionScaleGives) {
  IColorFilter* filter = Make(CLSID_BMPSharpenCF);
  ASSERT_NE(filter, nullptr);
  struct Case {
    int32_t strength;
    uint16_t flat;
    uint16_t expected;
  };
  // Strength 50 loses one level on a flat area, 1000 to 999 and 65535 to 65534, while 25 and 100
  // return the level exactly. The cases pin this rounding, so a change of precision or order in
  // the arithmetic would show up here.
  const Case cases[] = {{50, 1000, 999}, {50, 65535, 65534}, {25, 1000, 1000}, {100, 65535, 65535}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strength);
    ASSERT_EQ(PushInts(filter, {c.strength}), S_OK);
    Spot(c.flat, c.flat);
    // The surface is shared by the cases, so without this the second one would count two commits.
    surface.commits.clear();
    ASSERT_EQ(Run(filter), S_OK);
    ASSERT_EQ(surface.commits.size(), 1u);
    EXPECT_EQ(surface.commits[0].mergeCode, 1003u);
    // The corner pixel's margin repeats the edge.
    EXPECT_EQ(At(0, 0), (Pixel{c.expected, c.expected, c.expected, 65535}));
    EXPECT_EQ(At(2, 2), (Pixel{c.expected, c.expected, c.expected, 65535}));
  }
}

TEST_F(NeighbourFiltersTest, SharpenAtFullStrengthClampsASpotAndItsEdgeNeighbours) {
  IColorFilter* filter = Make(CLSID_BMPSharpenCF);
  ASSERT_NE(filter, nullptr);
  ASSERT_EQ(PushInts(filter, {100}), S_OK);
  Spot(30000, 31000);
  // Clears the coverage of a diagonal neighbour of the spot before the run, for the last check
  // below.
  block.At(1, 1)[3] = 0;
  ASSERT_EQ(Run(filter), S_OK);
  EXPECT_EQ(At(2, 2), (Pixel{65535, 65535, 65535, 65535}));
  // A spot only 1000 brighter is enough to pull its edge neighbours from 30000 down to 0, where
  // they must stop and not wrap round to a large unsigned value.
  for (auto [x, y] : {std::pair{1, 2}, {3, 2}, {2, 1}, {2, 3}}) EXPECT_EQ(At(x, y), (Pixel{0, 0, 0, 65535}));
  // This pixel touches the spot only at a corner and keeps its level, so diagonals carry no
  // weight.
  EXPECT_EQ(At(3, 3), (Pixel{30000, 30000, 30000, 65535}));
  // Coverage 0 is computed like the rest and stays 0.
  EXPECT_EQ(At(1, 1), (Pixel{30000, 30000, 30000, 0}));
}

TEST_F(NeighbourFiltersTest, EmbossComparesEachPixelWithItsRightNeighbour) {
  IColorFilter* filter = Make(CLSID_BMPEmbossCF);
  ASSERT_NE(filter, nullptr);
  struct Case {
    const char* what;
    double strength;
    int32_t blend;
    int32_t grayscale;
    uint16_t left;
    uint16_t right;
    uint16_t coverage;
    Pixel expected;
  };
  // The result at column 1 is 32767 + strength * (left - right), so 500 against 800 gives 32467.
  // With grayscale on, the three channel differences are added: 3 * (10000 - 30000) = -60000,
  // which is held at 0, where one channel alone would leave 12767. At strength 0.3 a difference of
  // -3 gives -0.9, which is cut to 0. The blend changes only the alpha.
  const Case cases[] = {
      {"flat", 1.0, 65535, 0, 500, 500, 65535, {32767, 32767, 32767, 65535}},
      {"brighter right", 1.0, 65535, 0, 500, 800, 65535, {32467, 32467, 32467, 65535}},
      {"darker right", 1.0, 65535, 0, 800, 500, 65535, {33067, 33067, 33067, 65535}},
      {"grey sums three channels", 1.0, 65535, 1, 10000, 30000, 65535, {0, 0, 0, 65535}},
      {"truncates toward zero", 0.3, 65535, 0, 500, 503, 65535, {32767, 32767, 32767, 65535}},
      {"full blend on a small coverage", 1.0, 65535, 0, 500, 500, 100, {32767, 32767, 32767, 99}},
      {"no blend", 1.0, 0, 0, 500, 500, 40000, {32767, 32767, 32767, 1}},
      {"coverage 0 untouched", 1.0, 65535, 0, 500, 800, 0, {500, 500, 500, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(PushValues(filter, {c.strength, double(c.blend), double(c.grayscale)}, {true, false, false}), S_OK);
    PaintCell(surface, [&](int32_t x, int32_t, uint16_t* p) {
      // The step lies between columns 1 and 2, so column 1 is the pixel that meets a different
      // right neighbour.
      p[0] = p[1] = p[2] = x <= 1 ? c.left : c.right;
      p[3] = 65535;
    });
    // Apply writes into the block, so row 0 needs its colour and coverage back before each case.
    // The 500 is what the uncovered case must still hold afterwards.
    for (int32_t x = 0; x < 5; ++x) {
      uint16_t* p = block.At(x, 0);
      p[0] = p[1] = p[2] = 500;
      p[3] = c.coverage;
    }
    ASSERT_EQ(Run(filter), S_OK);
    EXPECT_EQ(surface.commits.back().mergeCode, 1003u);
    EXPECT_EQ(At(1, 0), c.expected);
  }
  // The last column of the cell meets itself: mid grey.
  EXPECT_EQ(At(4, 1)[0], 32767);
}

TEST_F(NeighbourFiltersTest, DilateAndErodeTakeTheExtremeOfTheCross) {
  IColorFilter* dilate = Make(CLSID_BMPDilateCF);
  IColorFilter* erode = Make(CLSID_BMPErodeCF);
  ASSERT_NE(dilate, nullptr);
  ASSERT_NE(erode, nullptr);
  struct Case {
    IColorFilter* filter;
    uint16_t ground;
    uint16_t spot;
    // Grey at the spot, its edge neighbours and its diagonal neighbours.
    uint16_t centre, edge, diagonal;
  };
  // The cross is the pixel and its four edge neighbours. Dilating a bright spot spreads it to the
  // edges but not to the diagonals, and eroding a dark spot does the same. In the other two cases
  // the spot is the wrong extreme and vanishes.
  const Case cases[] = {{dilate, 0, 65535, 65535, 65535, 0},
                        {erode, 0, 65535, 0, 0, 0},
                        {erode, 65535, 0, 0, 0, 65535},
                        {dilate, 65535, 0, 65535, 65535, 65535}};
  for (const Case& c : cases) {
    Spot(c.ground, c.spot);
    ASSERT_EQ(Run(c.filter), S_OK);
    EXPECT_EQ(surface.commits.back().mergeCode, 1003u);
    EXPECT_EQ(At(2, 2)[1], c.centre);
    EXPECT_EQ(At(2, 1)[1], c.edge);
    EXPECT_EQ(At(1, 2)[1], c.edge);
    EXPECT_EQ(At(3, 3)[1], c.diagonal);
    EXPECT_EQ(At(2, 2)[3], 65535);
  }
  // Channels are independent; coverage 0 keeps everything.
  PaintCell(surface, [](int32_t x, int32_t y, uint16_t* p) {
    p[0] = p[1] = p[2] = 0;
    p[3] = 65535;
    // The two neighbours are bright in different channels and no source pixel has both. Each
    // result must therefore take its maximum channel by channel, and both end up with both
    // channels bright.
    if (y == 2 && x == 2) p[2] = 65535;
    if (y == 2 && x == 3) p[1] = 65535;
  });
  // The 11 differs from the 0 that dilating this corner would give, so it proves that the pixel
  // was skipped.
  const uint16_t untouched[4] = {11, 0, 0, 0};
  std::copy(untouched, untouched + 4, block.At(0, 0));
  ASSERT_EQ(Run(dilate), S_OK);
  EXPECT_EQ(At(2, 2), (Pixel{0, 65535, 65535, 65535}));
  EXPECT_EQ(At(3, 2), (Pixel{0, 65535, 65535, 65535}));
  EXPECT_EQ(At(0, 0), (Pixel{11, 0, 0, 0}));
}

}  // namespace
