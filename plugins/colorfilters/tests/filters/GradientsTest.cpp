// The two gradients: where their bands lie, coverage, directions, and band
// counts no page could make.
#include <gtest/gtest.h>

#include <vector>

#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/tests/helpers/ServedFilters.h"

namespace {

// Builds a band table, pushes it to the linear or elliptical gradient and checks chosen pixels of
// a painted 10 x 10 block. Bands makes the 66 values both filters share, and each test appends the
// filter's own tail: two values for linear, five for elliptical. Push tells the two apart by the
// total length, so the tail must be complete before it is called. Paint then applies the filter,
// and At picks a channel from the copied pixels.
class GradientsTest : public ServedFilterTest {
 protected:
  // Band 0 opaque black, band 1 opaque white, bands 2.. opaque red.
  static std::vector<double> Bands(int32_t count, int32_t current = 0) {
    std::vector<double> values = {double(count), double(current)};
    // All 16 band slots are filled whatever count says, so the value list keeps its length even
    // for a count of 17 or -3.
    for (int b = 0; b < 16; ++b) {
      const double grey = b == 1 ? 65535 : 0;
      values.insert(values.end(), {b >= 2 ? 65535.0 : grey, grey, grey, 65535});
    }
    return values;
  }
  HRESULT Push(IColorFilter* filter, std::vector<double> values) {
    std::vector<bool> doubles(values.size(), false);
    // Indices 0 to 65 are the count, the current band and 16 times four colour values, none of
    // them doubles. A linear list has 68 values and a double at 66; an elliptical list has 71, and
    // there 66 is not a double.
    for (size_t n = 66; n < values.size(); ++n) doubles[n] = true;
    if (values.size() == 71) doubles[66] = false;
    return PushValues(filter, values, doubles);
  }
  // Channel 0 of column x, row y after painting a 10 x 10 bounds.
  std::vector<uint16_t> Paint(IColorFilter* filter, uint16_t coverage = 65535) {
    RecordingSurface surface(10, 10);
    TestBlock block({0, 0, 10, 10}, coverage);
    // EXPECT is needed here because gtest's ASSERT macros only work in functions that return void.
    EXPECT_EQ(filter->Apply(&surface, &block.block, 0), S_OK);
    EXPECT_EQ(surface.commits.back().mergeCode, 1002u);
    return block.pixels;
  }
  static uint16_t At(const std::vector<uint16_t>& pixels, int32_t x, int32_t y, int k = 0) {
    return pixels[(size_t(y) * 10 + size_t(x)) * 4 + size_t(k)];
  }
};

TEST_F(GradientsTest, LinearRunsFromBandZeroAtSmallerRowsOrAtTheLeft) {
  IColorFilter* linear = Make(CLSID_BMPLinearGradCF);
  ASSERT_NE(linear, nullptr);
  std::vector<double> values = Bands(2);
  values.insert(values.end(), {0.0, 0.0});
  ASSERT_EQ(Push(linear, values), S_OK);
  // m = 10, k = 1.55: a step of 2539 per row about row 5.
  std::vector<uint16_t> pixels = Paint(linear);
  EXPECT_EQ(At(pixels, 3, 0), 0);
  EXPECT_EQ(At(pixels, 3, 5), 32768);
  // Row 5 sits at 8192, half of the 16384 that spans a band. Row 6 is at 10731, times 4 is 42924.
  // Row 0 falls to -4503 and row 9 reaches 18348, so both are held at the end colours.
  EXPECT_EQ(At(pixels, 3, 6), uint16_t((8192 + 2539) * 4));
  EXPECT_EQ(At(pixels, 3, 9), 65535);
  EXPECT_EQ(At(pixels, 3, 9, 3), 65535);
  values[66] = 90;
  ASSERT_EQ(Push(linear, values), S_OK);
  pixels = Paint(linear);
  EXPECT_EQ(At(pixels, 0, 3), 0);
  EXPECT_EQ(At(pixels, 9, 3), 65535);
  // 450 is 90 plus a full turn and must paint exactly the same pixels.
  values[66] = 450;
  ASSERT_EQ(Push(linear, values), S_OK);
  EXPECT_EQ(Paint(linear), pixels);
}

TEST_F(GradientsTest, LinearCoverageZeroKeepsTheMiddleAndClearsTheEnds) {
  IColorFilter* linear = Make(CLSID_BMPLinearGradCF);
  std::vector<double> values = Bands(2);
  values.insert(values.end(), {0.0, 0.0});
  ASSERT_EQ(Push(linear, values), S_OK);
  const std::vector<uint16_t> pixels = Paint(linear, 0);
  // Row 5 would be 32768 if it were painted, so 0 shows that an uncovered pixel between the ends
  // is skipped. Row 9 lies past the last band, where the colour is written anyway and only the
  // alpha stays 0.
  EXPECT_EQ(At(pixels, 3, 5), 0);
  EXPECT_EQ(At(pixels, 3, 5, 3), 0);
  EXPECT_EQ(At(pixels, 3, 9), 65535);
  EXPECT_EQ(At(pixels, 3, 9, 3), 0);
  const std::vector<uint16_t> half = Paint(linear, 32768);
  EXPECT_EQ(At(half, 3, 9, 3), 32768);
}

TEST_F(GradientsTest, EllipticalRingsGrowFromACentreThatAPositiveYOffsetMovesDown) {
  IColorFilter* elliptical = Make(CLSID_BMPEllipticalGradCF);
  ASSERT_NE(elliptical, nullptr);
  std::vector<double> values = Bands(2);
  values.insert(values.end(), {1.0, 0.0, 0.0, 0.0, 0.0});
  ASSERT_EQ(Push(elliptical, values), S_OK);
  std::vector<uint16_t> pixels = Paint(elliptical);
  // r = 5, k = 1.8: 0.36 of a band a pixel.
  EXPECT_EQ(At(pixels, 5, 5), 0);
  // Two pixels from the centre give 2 * 0.36 = 0.72 of the way from black to white, and 0.72 *
  // 65535 is 47185. The corner is about 7.07 pixels away, 2.5 bands, and is held at the last one.
  EXPECT_EQ(At(pixels, 7, 5), 47185);
  EXPECT_EQ(At(pixels, 5, 3), 47185);
  EXPECT_EQ(At(pixels, 0, 0), 65535);
  // Index 70 is the last value of the tail. An offset of 1.0 moves the centre by the whole radius
  // of 5, from row 5 to row 0.
  values[70] = 1.0;
  ASSERT_EQ(Push(elliptical, values), S_OK);
  pixels = Paint(elliptical);
  EXPECT_EQ(At(pixels, 5, 0), 0);
}

TEST_F(GradientsTest, HostileBandCountsAndBoundsStayInsideTheBands) {
  IColorFilter* linear = Make(CLSID_BMPLinearGradCF);
  IColorFilter* elliptical = Make(CLSID_BMPEllipticalGradCF);
  for (int32_t count : {0, 1, 17, -3}) {
    // The current band of 40 is out of range as well. The shared part is copied before either tail
    // is added, since Push judges the list by its length.
    std::vector<double> values = Bands(count, 40);
    std::vector<double> linearValues = values;
    linearValues.insert(linearValues.end(), {30.0, 0.5});
    ASSERT_EQ(Push(linear, linearValues), S_OK);
    const std::vector<uint16_t> pixels = Paint(linear);
    EXPECT_EQ(At(pixels, 0, 0, 3), 65535) << count;
    values.insert(values.end(), {1.0, 0.0, 0.0, 0.0, 0.0});
    ASSERT_EQ(Push(elliptical, values), S_OK);
    Paint(elliptical);
  }
  // Bounds one pixel high: every covered pixel is the last band.
  std::vector<double> values = Bands(3);
  values.insert(values.end(), {1.0, 0.0, 0.0, 0.0, 0.0});
  ASSERT_EQ(Push(elliptical, values), S_OK);
  RecordingSurface surface(4, 1);
  TestBlock block({0, 0, 4, 1}, 65535);
  ASSERT_EQ(elliptical->Apply(&surface, &block.block, 0), S_OK);
  // Channel 2 is red and channel 0 blue: only band 2 has red without blue, as band 0 is black and
  // band 1 white.
  EXPECT_EQ(block.pixels[2], 65535);
  EXPECT_EQ(block.pixels[0], 0);
}

}  // namespace
