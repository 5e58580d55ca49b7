// The blur engine: its kernel, its alpha-weighted passes, the pixels it
// leaves alone, progress and cancelling, and blocks that fit together.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/GaussianBlur.h"
#include "plugins/colorfilters/tests/helpers/ServedFilters.h"

namespace {

using Pixel = std::array<uint16_t, 4>;

// The kernel has 2 x margin + 1 weights. For amount 5 the margin is 4, and the nine weights add up
// to 39 + 255 + 39 = 333. Wide kernels list just their first weight, and the total stands for the
// rest. Amount 10 at scale 0.5 has to match amount 5 at scale 1.
TEST(GaussianKernelTest, WidthsMarginsAndWeightsFollowTheAmount) {
  struct Case {
    int32_t amount;
    double scale;
    int64_t margin;
    uint32_t total;
    std::vector<uint8_t> firstWeights;
  };
  const Case cases[] = {
      {5, 1.0, 4, 333, {0, 0, 0, 39, 255, 39, 0, 0, 0}},
      {10, 1.0, 5, 657, {0, 0, 3, 39, 159, 255, 159, 39, 3, 0, 0}},
      {100, 1.0, 23, 6425, {21}},
      {800, 1.0, 156, 49597, {42}},
      {10, 0.5, 4, 333, {0, 0, 0, 39, 255}},
      // No width at all is no blur: the centre alone, as amount 1.
      {1, 1.0, 4, 255, {0, 0, 0, 0, 255}},
      {0, 1.0, 4, 255, {0, 0, 0, 0, 255}},
      {5, 0.0, 4, 255, {0, 0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << " at " << c.scale);
    const double width = GaussianWidth(c.amount, c.scale);
    const int64_t margin = GaussianMargin(width);
    EXPECT_EQ(margin, c.margin);
    uint32_t total = 0;
    for (int64_t i = 0; i <= 2 * margin; ++i) total += GaussianWeight(width, i, margin);
    EXPECT_EQ(total, c.total);
    for (size_t i = 0; i < c.firstWeights.size(); ++i) EXPECT_EQ(GaussianWeight(width, int64_t(i), margin), c.firstWeights[i]) << i;
  }
  // 255 x 255 is the largest product of two bytes, so this loop covers every such product.
  for (uint32_t p = 0; p <= 255 * 255; ++p) ASSERT_EQ(Div255(p), p / 255) << p;
}

// The blur by its definition, one pixel at a time in 64-bit sums: a
// horizontal pass to 8-bit pixels over the margin rows, then a vertical one.
std::vector<uint16_t> PlainBlur(const RecordingSurface& surface, const RECT& area, int32_t amount,
                                const std::vector<uint16_t>& coverage) {
  // Blocks are blurred at scale 1, so the width depends on the amount alone.
  const double width = GaussianWidth(amount, 1.0);
  const int64_t m = GaussianMargin(width);
  uint64_t total = 0;
  for (int64_t i = 0; i <= 2 * m; ++i) total += GaussianWeight(width, i, m);
  // Positions outside the cell read the nearest edge pixel, and 16-bit samples lose their low byte
  // here, before any weighting.
  const auto source = [&](int64_t x, int64_t y, int k) {
    const int32_t cx = int32_t(std::clamp<int64_t>(x, 0, surface.width() - 1));
    const int32_t cy = int32_t(std::clamp<int64_t>(y, 0, surface.height() - 1));
    return uint64_t(surface.Pixel(cx, cy)[k] >> 8);
  };
  // q adds up the weights after alpha has scaled them, a the products of weight and alpha, and s
  // the colours under the scaled weights.
  struct Sums {
    uint64_t q = 0, a = 0, s[3] = {};
  };
  const auto add = [](Sums& sums, uint64_t weight, const std::array<uint64_t, 4>& p) {
    // The division truncates for each tap: weight 39 with alpha 128 counts as 19. Dividing once
    // after the sum would give other results.
    const uint64_t w = weight * p[3] / 255;
    sums.q += w;
    sums.a += weight * p[3];
    for (int k = 0; k < 3; ++k) sums.s[k] += w * p[size_t(k)];
  };
  const auto horizontal = [&](int64_t x, int64_t y) {
    Sums sums;
    for (int64_t i = 0; i <= 2 * m; ++i) {
      add(sums, GaussianWeight(width, i, m),
          {source(x - m + i, y, 0), source(x - m + i, y, 1), source(x - m + i, y, 2), source(x - m + i, y, 3)});
    }
    // No tap has any weight left, so there is no colour to take a mean of, and the division below
    // would be by 0.
    if (sums.q == 0) return std::array<uint64_t, 4>{};
    // Colour is divided by the scaled weights and alpha by the full kernel total, so clear
    // neighbours lower the alpha without darkening the colour. All four results are cut to whole
    // bytes before the second pass.
    return std::array<uint64_t, 4>{sums.s[0] / sums.q, sums.s[1] / sums.q, sums.s[2] / sums.q, sums.a / total};
  };
  const int64_t w = area.right - area.left;
  std::vector<std::array<uint64_t, 4>> rows;
  // The vertical pass needs m rows above and below the block, so the first stored row is picture
  // row area.top - m. That is why tap i of block row y is found at stored row y - area.top + i.
  for (int64_t y = area.top - m; y < area.bottom + m; ++y) {
    for (int64_t x = area.left; x < area.right; ++x) rows.push_back(horizontal(x, y));
  }
  std::vector<uint16_t> out;
  for (int64_t y = area.top; y < area.bottom; ++y) {
    for (int64_t x = area.left; x < area.right; ++x) {
      const size_t at = size_t((y - area.top) * w + (x - area.left));
      // The area may reach past the cell, so the unfiltered pixel is clamped to the edge as well.
      const uint16_t* unfiltered = surface.Pixel(int32_t(std::clamp<int64_t>(x, 0, surface.width() - 1)),
                                                 int32_t(std::clamp<int64_t>(y, 0, surface.height() - 1)));
      // Coverage acts as a yes or no: at 0 the pixel returns with all 16 bits, and at 1 it already
      // gets the full blur.
      if (coverage[at] == 0) {
        out.insert(out.end(), unfiltered, unfiltered + 4);
        continue;
      }
      Sums sums;
      for (int64_t i = 0; i <= 2 * m; ++i)
        add(sums, GaussianWeight(width, i, m), rows[size_t((y - area.top + i) * w + x - area.left)]);
      if (sums.q == 0) {
        out.insert(out.end(), 4, uint16_t{0});
        continue;
      }
      // Multiplying by 257 before the division keeps part of the fraction: a mean of 10.5 becomes
      // 2698, where cutting it to 10 first would give 2570.
      for (int k = 0; k < 3; ++k) out.push_back(uint16_t(sums.s[k] * 257 / sums.q));
      out.push_back(uint16_t(sums.a * 257 / total));
    }
  }
  return out;
}

TEST(GaussianBlurEngineTest, EqualsThePlainDefinitionOverEdgeCases) {
  struct Case {
    const char* what;
    int32_t cellWidth, cellHeight;
    RECT area;
    int32_t amount;
    bool sixteenBit;
  };
  // The area {4, 3, 10, 7} on a 9 by 6 cell takes in column 9 and row 6, which don't exist. Amount
  // 800 has a margin of 156, so on a 6 by 4 cell most taps repeat edge pixels.
  const Case cases[] = {
      {"no width, one pixel", 1, 1, {0, 0, 1, 1}, 0, false},
      {"amount 1 on a tiny block", 3, 2, {0, 0, 3, 2}, 1, true},
      {"narrow kernel, odd block", 7, 5, {0, 0, 7, 5}, 5, false},
      {"the host's extra column and row", 9, 6, {4, 3, 10, 7}, 30, true},
      {"a block inside, margins beyond every edge", 17, 9, {3, 2, 14, 7}, 100, false},
      {"one column", 5, 11, {2, 0, 3, 11}, 20, true},
      {"one long row", 70, 3, {0, 1, 70, 2}, 50, false},
      {"wide kernel on a small cell", 6, 4, {0, 0, 6, 4}, 800, true},
      {"a block over several vectors of lanes and a part of one", 61, 30, {5, 4, 56, 26}, 100, false},
      {"a kernel too heavy for sums in floats", 5, 3, {0, 0, 5, 3}, 1100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingSurface surface(c.cellWidth, c.cellHeight);
    std::mt19937 random(uint32_t(c.cellWidth * 131 + c.amount));
    PaintCell(surface, [&](int32_t, int32_t, uint16_t* p) {
      for (int k = 0; k < 4; ++k) {
        // At 16 bits the low byte is random on its own. The blur must ignore it, while pixels
        // outside the selection must bring it back.
        const uint16_t high = uint16_t(random() & 255);
        p[k] = c.sixteenBit ? uint16_t(high << 8 | (random() & 255)) : uint16_t(high * 257);
      }
      // Clear, opaque and soft pixels alike.
      const uint32_t kind = random() % 4;
      if (kind == 0) p[3] = 0;
      if (kind == 1) p[3] = 65535;
    });
    TestBlock block(c.area, 65535);
    // The coverage is kept apart because the blur overwrites channel 3 of the block with alpha,
    // and the plain version needs it afterwards.
    std::vector<uint16_t> coverage(block.pixels.size() / 4);
    for (size_t n = 0; n < coverage.size(); ++n) {
      // Every third pixel and the last lie outside the selection.
      const bool outside = n % 3 == 2 || (n > 0 && n + 1 == coverage.size());
      // Adding 1 keeps covered pixels above 0, so only the ones chosen above count as outside.
      coverage[n] = outside ? 0 : uint16_t(1 + random() % 65535);
      block.pixels[n * 4 + 3] = coverage[n];
    }
    ASSERT_EQ(GaussianBlurBlock(&surface, &block.block, c.amount, false), S_OK);
    ASSERT_EQ(surface.commits.size(), 1u);
    EXPECT_EQ(block.pixels, PlainBlur(surface, c.area, c.amount, coverage));
  }
}

class GaussianBlurTest : public ServedFilterTest {
 protected:
  // Runs the filter over the whole cell as one block of full coverage.
  std::vector<uint16_t> BlurWhole(IColorFilter* filter, RecordingSurface& surface) {
    // The block has the size of the cell, so the returned samples can be indexed by cell position.
    // Each call also adds a commit to the surface.
    TestBlock block({0, 0, surface.width(), surface.height()}, 65535);
    EXPECT_EQ(filter->Apply(&surface, &block.block, 0), S_OK);
    return block.pixels;
  }
};

TEST_F(GaussianBlurTest, ColourIsWeightedByAlphaAndWidenedFromEightBits) {
  IColorFilter* filter = Make(CLSID_BMPGaussianBlurCF);
  ASSERT_NE(filter, nullptr);
  ASSERT_EQ(PushInts(filter, {5}), S_OK);
  struct Case {
    const char* what;
    // Bytes of columns 0-7 of a one-row picture: colour (all three channels), alpha.
    std::array<uint8_t, 8> colour;
    std::array<uint8_t, 8> alpha;
    int32_t column;
    Pixel expected;
  };
  // Amount 5 weighs a pixel 255 and each neighbour 39, out of 333. On the dark side 39 x 255 / 333
  // = 29, and 29 x 257 = 7453; on the light side 294 x 255 / 333 = 225, and 225 x 257 = 57825. The
  // picture has one row, so the vertical pass meets equal taps and changes nothing but the depth.
  const Case cases[] = {
      {"dark side of an edge", {0, 0, 0, 0, 255, 255, 255, 255}, {255, 255, 255, 255, 255, 255, 255, 255}, 3,
       {7453, 7453, 7453, 65535}},
      {"light side of an edge", {0, 0, 0, 0, 255, 255, 255, 255}, {255, 255, 255, 255, 255, 255, 255, 255}, 4,
       {57825, 57825, 57825, 65535}},
      {"a clear neighbour lends no colour", {0, 0, 255, 0, 0, 0, 0, 0}, {0, 0, 0, 255, 255, 255, 255, 255}, 3,
       {0, 0, 0, 57825}},
      {"a clear neighbourhood gives nothing", {9, 9, 9, 9, 9, 9, 9, 9}, {0, 0, 0, 0, 0, 0, 0, 0}, 3, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingSurface surface(8, 1);
    PaintCell(surface, [&](int32_t x, int32_t, uint16_t* p) {
      p[0] = p[1] = p[2] = uint16_t(c.colour[size_t(x)] * 257);
      p[3] = uint16_t(c.alpha[size_t(x)] * 257);
    });
    const std::vector<uint16_t> pixels = BlurWhole(filter, surface);
    ASSERT_EQ(surface.commits.size(), 1u);
    EXPECT_EQ(surface.commits[0].mergeCode, 1000u);
    const uint16_t* p = &pixels[size_t(c.column) * 4];
    EXPECT_EQ((Pixel{p[0], p[1], p[2], p[3]}), c.expected);
  }
}

TEST_F(GaussianBlurTest, PixelsWithoutCoverageComeBackAtFullDepth) {
  IColorFilter* filter = Make(CLSID_BMPSmudgeCF);
  ASSERT_NE(filter, nullptr);
  // At amount 1 only the centre weight is above 0, so any change in a covered pixel comes from the
  // cut to bytes and not from neighbours.
  ASSERT_EQ(PushInts(filter, {1}), S_OK);
  RecordingSurface surface(3, 1);
  PaintCell(surface, [](int32_t x, int32_t, uint16_t* p) {
    const uint16_t v[3][4] = {{1234, 2345, 3456, 40000}, {5000, 6000, 7000, 50000}, {1, 2, 3, 0}};
    for (int k = 0; k < 4; ++k) p[k] = v[x][k];
  });
  TestBlock block({0, 0, 3, 1}, 65535);
  // Clears the coverage of column 0 alone.
  block.pixels[3] = 0;
  ASSERT_EQ(filter->Apply(&surface, &block.block, 0), S_OK);
  // Column 0 is uncovered; column 1 keeps its bytes at amount 1; column 2 is clear.
  const std::vector<uint16_t> expected = {1234, 2345, 3456, 40000, 19 * 257, 23 * 257, 27 * 257, 195 * 257, 0, 0, 0, 0};
  EXPECT_EQ(block.pixels, expected);
  EXPECT_TRUE(surface.progress.empty());
}

// Blocks can fit together only if each one reads its margins from the unblurred picture beyond its
// own edges. Clamping at the block's edge would leave seams.
TEST_F(GaussianBlurTest, BlocksOfTheHostsWalkEqualOneBlockOverThePicture) {
  IColorFilter* filter = Make(CLSID_BMPGaussianBlurCF);
  ASSERT_NE(filter, nullptr);
  ASSERT_EQ(PushInts(filter, {30}), S_OK);
  RecordingSurface surface(23, 13);
  PaintCell(surface, [](int32_t x, int32_t y, uint16_t* p) {
    p[0] = uint16_t((x * 37 + y * 11) % 256 * 257);
    p[1] = uint16_t((x * y * 7) % 256 * 257);
    p[2] = uint16_t((255 - x * 9) % 256 * 257);
    // Every fifth diagonal is clear and the other alphas lie between 60 and 255, so blocks also
    // meet where alpha changes sharply.
    p[3] = uint16_t(((x + y) % 5 == 0 ? 0 : 60 + (x * 13) % 196) * 257);
  });
  const std::vector<uint16_t> whole = BlurWhole(filter, surface);
  for (int32_t top = 0; top < 13; top += 5) {
    for (int32_t left = 0; left < 23; left += 8) {
      // 23 by 13 is no multiple of 8 by 5, so the last column of blocks is 7 wide and the last row
      // 3 high.
      TestBlock block({left, top, std::min(left + 8, 23), std::min(top + 5, 13)}, 65535);
      ASSERT_EQ(filter->Apply(&surface, &block.block, 0), S_OK);
      for (int32_t y = block.block.area.top; y < block.block.area.bottom; ++y) {
        for (int32_t x = block.block.area.left; x < block.block.area.right; ++x) {
          for (int k = 0; k < 4; ++k) ASSERT_EQ(block.At(x, y)[k], whole[(size_t(y) * 23 + size_t(x)) * 4 + size_t(k)]);
        }
      }
    }
  }
}

TEST_F(GaussianBlurTest, ProgressRisesThroughBothPassesAndACancelCommitsNothing) {
  IColorFilter* filter = Make(CLSID_BMPGaussianBlurCF);
  ASSERT_NE(filter, nullptr);
  ASSERT_EQ(PushInts(filter, {5}), S_OK);
  RecordingSurface surface(4, 4);
  TestBlock block({0, 0, 4, 4}, 65535);
  ASSERT_EQ(filter->Apply(&surface, &block.block, 0), S_OK);
  // 12 rows across with the margins of 4, then 4 block rows.
  ASSERT_EQ(surface.progress.size(), 16u);
  // Each pass fills half of the range and reports before its row is counted: the first report is
  // 0, and the last is 0.5 + 3 / 4 x 0.5 = 0.875, not 1.
  EXPECT_FLOAT_EQ(surface.progress[0], 0.0f);
  EXPECT_FLOAT_EQ(surface.progress[11], float(11.0 / 12.0 * 0.5));
  EXPECT_FLOAT_EQ(surface.progress[12], 0.5f);
  EXPECT_FLOAT_EQ(surface.progress[15], 1.0f - 0.5f / 4.0f);
  // Report 3 falls in the horizontal pass and report 14 in the vertical one, so a cancel is tried
  // in both.
  for (int at : {3, 14}) {
    RecordingSurface cancelled(4, 4);
    cancelled.cancelAtReport = at;
    TestBlock again({0, 0, 4, 4}, 65535);
    EXPECT_EQ(filter->Apply(&cancelled, &again.block, 0), E_ABORT);
    EXPECT_TRUE(cancelled.commits.empty());
  }
}

TEST_F(GaussianBlurTest, HostileAmountsGiveDefinedResults) {
  IColorFilter* filter = Make(CLSID_BMPGaussianBlurCF);
  ASSERT_NE(filter, nullptr);
  RecordingSurface surface(4, 4);
  ASSERT_EQ(PushInts(filter, {0}), S_OK);
  TestBlock block({0, 0, 4, 4}, 65535);
  EXPECT_EQ(filter->Apply(&surface, &block.block, 0), S_OK);
  EXPECT_EQ(surface.commits.size(), 1u);
  ASSERT_EQ(PushInts(filter, {2000000000}), S_OK);
  // The second run must fail without a commit, so the count below stays at the 1 left by amount 0.
  EXPECT_EQ(filter->Apply(&surface, &block.block, 0), E_OUTOFMEMORY);
  EXPECT_EQ(surface.commits.size(), 1u);
}

}  // namespace
