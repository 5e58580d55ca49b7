// The blur engine: its kernel, its alpha-weighted passes, the pixels it
// leaves alone, progress and cancelling, and blocks that fit together.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/GaussianBlur.h"
#include "plugins/colorfilters/tests/helpers/ServedFilters.h"

namespace {

using Pixel = std::array<uint16_t, 4>;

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
  for (uint32_t p = 0; p <= 255 * 255; ++p) ASSERT_EQ(Div255(p), p / 255) << p;
}

class GaussianBlurTest : public ServedFilterTest {
 protected:
  // Runs the filter over the whole cell as one block of full coverage.
  std::vector<uint16_t> BlurWhole(IColorFilter* filter, RecordingSurface& surface) {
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
  ASSERT_EQ(PushInts(filter, {1}), S_OK);
  RecordingSurface surface(3, 1);
  PaintCell(surface, [](int32_t x, int32_t, uint16_t* p) {
    const uint16_t v[3][4] = {{1234, 2345, 3456, 40000}, {5000, 6000, 7000, 50000}, {1, 2, 3, 0}};
    for (int k = 0; k < 4; ++k) p[k] = v[x][k];
  });
  TestBlock block({0, 0, 3, 1}, 65535);
  block.pixels[3] = 0;
  ASSERT_EQ(filter->Apply(&surface, &block.block, 0), S_OK);
  // Column 0 is uncovered; column 1 keeps its bytes at amount 1; column 2 is clear.
  const std::vector<uint16_t> expected = {1234, 2345, 3456, 40000, 19 * 257, 23 * 257, 27 * 257, 195 * 257, 0, 0, 0, 0};
  EXPECT_EQ(block.pixels, expected);
  EXPECT_TRUE(surface.progress.empty());
}

TEST_F(GaussianBlurTest, BlocksOfTheHostsWalkEqualOneBlockOverThePicture) {
  IColorFilter* filter = Make(CLSID_BMPGaussianBlurCF);
  ASSERT_NE(filter, nullptr);
  ASSERT_EQ(PushInts(filter, {30}), S_OK);
  RecordingSurface surface(23, 13);
  PaintCell(surface, [](int32_t x, int32_t y, uint16_t* p) {
    p[0] = uint16_t((x * 37 + y * 11) % 256 * 257);
    p[1] = uint16_t((x * y * 7) % 256 * 257);
    p[2] = uint16_t((255 - x * 9) % 256 * 257);
    p[3] = uint16_t(((x + y) % 5 == 0 ? 0 : 60 + (x * 13) % 196) * 257);
  });
  const std::vector<uint16_t> whole = BlurWhole(filter, surface);
  for (int32_t top = 0; top < 13; top += 5) {
    for (int32_t left = 0; left < 23; left += 8) {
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
  EXPECT_FLOAT_EQ(surface.progress[0], 0.0f);
  EXPECT_FLOAT_EQ(surface.progress[11], float(11.0 / 12.0 * 0.5));
  EXPECT_FLOAT_EQ(surface.progress[12], 0.5f);
  EXPECT_FLOAT_EQ(surface.progress[15], 1.0f - 0.5f / 4.0f);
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
  EXPECT_EQ(filter->Apply(&surface, &block.block, 0), E_OUTOFMEMORY);
  EXPECT_EQ(surface.commits.size(), 1u);
}

}  // namespace
