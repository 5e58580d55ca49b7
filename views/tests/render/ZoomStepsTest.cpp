/*
 * Checks the two ways of stepping a zoom, freely or through a preset table, and the clamp that
 * bounds a zoom. Both ways stop at the same limits, 0.05 and 64.
 */
#include "views/render/ZoomSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ZoomSteps, FreeSteps) {
  struct Case {
    float zoom;
    bool in;
    float expected;
  };
  // Above 1 the free steps land on whole zooms, below 1 on the fractions 1/2, 1/3, 1/4. A zoom
  // between steps goes to the next one, as 1.5 goes to 2.
  const Case cases[] = {
      {1.0f, false, 0.5f},         {0.5f, false, 1.0f / 3.0f}, {1.0f / 3.0f, false, 0.25f},
      {1.5f, true, 2.0f},          {0.02f, true, 0.05f},       {64.0f, true, 64.0f},
      {0.5f, true, 1.0f},          {3.0f, false, 2.0f},        {0.02f, false, 0.05f},
      {1.0f / 3.0f, true, 0.5f},
  };
  for (const Case& c : cases) {
    float got = c.in ? FreeZoomIn(c.zoom) : FreeZoomOut(c.zoom);
    EXPECT_NEAR(got, c.expected, 1e-5f) << c.zoom << (c.in ? " in" : " out");
  }
}

TEST(ZoomSteps, PresetSteps) {
  struct Case {
    float zoom;
    bool in;
    float expected;
  };
  // A zoom close to a preset counts as that preset: 0.34 is taken as 0.333, so it steps out to
  // 0.25, not to 0.333.
  const Case cases[] = {
      {0.3f, true, 0.333f},  {0.3f, false, 0.25f}, {0.34f, true, 0.5f},  {0.34f, false, 0.25f},
      {64.0f, true, 64.0f},  {0.05f, false, 0.05f}, {1.0f, true, 2.0f},  {1.0f, false, 0.75f},
      {100.0f, false, 64.0f},
  };
  for (const Case& c : cases) {
    float got = c.in ? PresetZoomIn(c.zoom) : PresetZoomOut(c.zoom);
    EXPECT_FLOAT_EQ(got, c.expected) << c.zoom << (c.in ? " in" : " out");
  }
}

TEST(ZoomSteps, PresetTableAscends) {
  const float* table = GetPresetZoomTable();
  EXPECT_FLOAT_EQ(table[0], kMinZoom);
  EXPECT_FLOAT_EQ(table[kPresetZoomCount - 1], kMaxZoom);
  for (int32_t i = 1; i < kPresetZoomCount; ++i) EXPECT_LT(table[i - 1], table[i]);
}

TEST(ZoomSteps, ClampTakesNonsense) {
  // NaN compares false with both limits, so comparisons alone would let it through.
  EXPECT_EQ(ClampZoom(std::numeric_limits<float>::quiet_NaN()), 1.0f);
  EXPECT_EQ(ClampZoom(0.0f), kMinZoom);
  EXPECT_EQ(ClampZoom(-3.0f), kMinZoom);
  EXPECT_EQ(ClampZoom(1e30f), kMaxZoom);
  EXPECT_EQ(ClampZoom(std::numeric_limits<float>::infinity()), kMaxZoom);
  EXPECT_EQ(ClampZoom(2.5f), 2.5f);
}
