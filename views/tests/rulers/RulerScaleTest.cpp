/*
 * Checks the arithmetic behind a ruler: the distance between labels, the ticks within that
 * distance, the label text and the origin after a pan. PickStep's result is a step for which
 * Schedule has ticks.
 */
#include "views/rulers/RulerScale.h"

#include <gtest/gtest.h>

#include <vector>

TEST(RulerScale, PickStepTakesTheFirstStepNotBelowTheValue) {
  struct Case {
    double value;
    int32_t step;
  };
  // 1.8 image pixels: 200 wide at zoom 16 with 7-pixel digits; 40 pixels at zoom 1.
  const Case cases[] = {{0.0, 1}, {1.0, 1}, {1.8, 2}, {2.0, 2}, {40.0, 50}, {50.0, 50}, {50.5, 100},
                        {99999.0, 100000}, {1e9, 100000}, {-3.0, 1}};
  RulerScale scale;
  for (const Case& c : cases) EXPECT_EQ(scale.PickStep(c.value), c.step) << c.value;
}

TEST(RulerScale, EveryStepHasItsTickSchedule) {
  struct Case {
    int32_t step;
    std::vector<uint32_t> heights;
    std::vector<int32_t> offsets;
  };
  const uint32_t F = RulerScale::kFull, H = RulerScale::kHalf, Q = RulerScale::kQuarter;
  // The leading digit decides the pattern: 1 splits into ten ticks, 2 into four, 5 into five.
  // Steps 1 and 2 have fewer, since a tick cannot fall between whole pixels. A step outside the
  // series gets none.
  const Case cases[] = {
      {1, {F}, {0}},
      {2, {F, H}, {0, 1}},
      {5, {F, H, H, H, H}, {0, 1, 2, 3, 4}},
      {50, {F, H, H, H, H}, {0, 10, 20, 30, 40}},
      {20, {F, Q, H, Q}, {0, 5, 10, 15}},
      {2000, {F, Q, H, Q}, {0, 500, 1000, 1500}},
      {10, {F, H, H, H, H, H, H, H, H, H}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {100000, {F, H, H, H, H, H, H, H, H, H}, {0, 10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000}},
      {3, {}, {}},
      {15, {}, {}},
  };
  for (const Case& c : cases) {
    RulerScale scale;
    int32_t count = scale.Schedule(c.step);
    // A wrong count must end the test here, because it bounds the indexing below.
    ASSERT_EQ(count, static_cast<int32_t>(c.heights.size())) << c.step;
    for (int32_t i = 0; i < count; ++i) {
      EXPECT_EQ(scale.Ticks()[i].height, c.heights[static_cast<size_t>(i)]) << c.step << " tick " << i;
      EXPECT_EQ(scale.Ticks()[i].offset, c.offsets[static_cast<size_t>(i)]) << c.step << " tick " << i;
    }
  }
}

TEST(RulerScale, LabelsAreAbsoluteIntegers) {
  RulerScale scale;
  String label;
  // The fraction is cut off, not rounded, and the sign is dropped.
  scale.FormatLabel(120.9, label);
  EXPECT_STREQ(label.c_str(), "120");
  scale.FormatLabel(-50.0, label);
  EXPECT_STREQ(label.c_str(), "50");
}

TEST(RulerScale, PanStaysWithinTheImageAndAFittingImageDoesNotScroll) {
  struct Case {
    int32_t start, delta, client, zoomed, origin;
  };
  // A larger image keeps its origin between client - zoomed and 0: with 100 and 400, -250 - 100
  // stops at -300. A fitting image keeps its start. In the last case the plain sum would overflow
  // 32 bits.
  const Case cases[] = {
      {0, -30, 100, 400, -30},    {-30, 50, 100, 400, 0},      {-250, -100, 100, 400, -300},
      {20, -50, 400, 360, 20},    {0, -10, 400, 400, 0},       {0, 2147483647, 100, 400, 0},
      {-10, -2147483647, 100, 400, -300},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PanOrigin(c.start, c.delta, c.client, c.zoomed), c.origin) << c.start << " " << c.delta;
  }
}
