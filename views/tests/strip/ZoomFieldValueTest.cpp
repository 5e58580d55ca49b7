/*
 * Checks the zoom field's arithmetic without a window: clamping, stepping and the number sent in
 * its message.
 */
#include "views/strip/ZoomFieldValue.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ZoomFieldValue, ValuesAndStepsStayInTheFieldsRange) {
  struct Case {
    double percent;
    int32_t n;
    double expected;
  };
  // NaN counts as 100, like 0, but -40 is raised to 5. Steps stop at the ends: 6400 stays 6400
  // going up, 5 stays 5 going down.
  const Case cases[] = {
      {0, 0, 100},     {10000, 0, 6400}, {3, 0, 5},       {100, 1, 200},  {100, -1, 75},
      {6400, 1, 6400}, {5, -1, 5},       {30, 1, 33.3},   {30, -1, 25},   {150, 3, 200},
      {-40, 0, 5},     {std::numeric_limits<double>::quiet_NaN(), 0, 100}, {1e300, 0, 6400},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(StepZoomFieldValue(c.percent, c.n), c.expected, 1e-3) << c.percent << " " << c.n;
  }
}

TEST(ZoomFieldValue, MessageCarriesTenThousandths) {
  EXPECT_EQ(ZoomFieldMessageValue(100.0), 10000);
  EXPECT_EQ(ZoomFieldMessageValue(6400.0), 640000);
  EXPECT_EQ(ZoomFieldMessageValue(5.0), 500);
  EXPECT_EQ(ZoomFieldMessageValue(250.0), 25000);
}
