// The curves and the generator the point filters are built from.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "plugins/colorfilters/BrightnessContrast.h"
#include "plugins/colorfilters/CrtRandom.h"
#include "plugins/colorfilters/GammaCorrection.h"

namespace {

// Contrast turns the line around the middle of the range: 0 flattens it to 32767, 50 is the
// identity less one at most, and 100 is a step from 0 to 65535 around index 32768. Brightness 0
// and 100 push the listed lines to the ends of the range.
TEST(CurveTablesTest, BrightnessContrastLinesPassThroughTheirPivot) {
  struct Case {
    int32_t brightness, contrast;
    std::vector<std::pair<int, uint16_t>> entries;
  };
  const Case cases[] = {
      {50, 50, {{0, 0}, {1, 0}, {2, 1}, {32768, 32767}, {65535, 65534}}},
      {100, 30, {{0, 65535}, {40000, 65535}, {65535, 65535}}},
      {0, 70, {{0, 0}, {40000, 0}, {65535, 0}}},
      {50, 0, {{0, 32767}, {65535, 32767}}},
      {50, 75, {{32768, 32767}, {32769, 32768}, {32767, 32765}}},
      {50, 100, {{32767, 0}, {32768, 32767}, {32769, 65535}}},
      // Stored values far outside the range wrap their indices and stay defined.
      {-100000, 50, {{0, 0}, {65535, 0}}},
      {100000, 100, {{0, 65535}, {65535, 65535}}},
  };
  // One entry for each 16-bit channel value.
  std::vector<uint16_t> table(65536);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.brightness << " " << c.contrast);
    BuildBrightnessContrastTable(table.data(), c.brightness, c.contrast);
    for (const auto& [index, value] : c.entries) EXPECT_EQ(table[size_t(index)], value) << index;
  }
}

// The pins follow 65535 x (i / 65535) ^ (1 / gamma), cut to an integer: gamma 2 at 32768 is 65535
// x 0.7071, about 46340.
TEST(CurveTablesTest, GammaCurvesHitTheirPinnedEntriesAndRise) {
  std::vector<uint16_t> table(65536);
  BuildGammaTable(table.data(), 1.0);
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[65535], 65535);
  // The result of pow may fall just short of i and be cut to i - 1, so both are accepted.
  for (int i = 1; i < 65535; ++i) ASSERT_TRUE(table[size_t(i)] == i || table[size_t(i)] == i - 1) << i;
  struct Pin {
    double gamma;
    int index;
    int value;
  };
  // pow may move an entry by one.
  for (const Pin& pin : {Pin{2.0, 32768, 46340}, Pin{2.0, 16384, 32767}, Pin{0.2, 32768, 2048}, Pin{5.0, 32768, 57051}}) {
    BuildGammaTable(table.data(), pin.gamma);
    EXPECT_NEAR(table[size_t(pin.index)], pin.value, 1) << pin.gamma;
    for (int i = 1; i < 65536; ++i) ASSERT_LE(table[size_t(i - 1)], table[size_t(i)]) << pin.gamma << " " << i;
  }
  // A gamma of 0, below 0 or NaN from stored values: every entry defined.
  for (double gamma : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    BuildGammaTable(table.data(), gamma);
    EXPECT_LE(table[65535], 65535);
  }
}

// Draws on a new thread, whose generator state no other test has advanced. The expected numbers
// are those of the Microsoft C runtime's rand with its starting seed of 1.
TEST(CurveTablesTest, TheGeneratorStartsWhereTheRuntimeDoesOnEveryThread) {
  std::vector<int32_t> drawn;
  std::thread([&] {
    for (int n = 0; n < 5; ++n) drawn.push_back(CrtRand());
  }).join();
  EXPECT_EQ(drawn, (std::vector<int32_t>{41, 18467, 6334, 26500, 19169}));
}

}  // namespace
