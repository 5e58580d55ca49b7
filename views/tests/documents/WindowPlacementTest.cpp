/*
 * Checks how zoom and client size are chosen for an image: a fit that reduces large images and
 * enlarges tiny ones, a placement at a given zoom, and the repair of unusable limits and ratios.
 * The tests start from one shared set of limits and alter it or replace it with bad values where a
 * case needs that.
 */
#include "views/documents/WindowPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

PlacementLimits SmallWorkspace() {
  PlacementLimits limits;
  limits.availableWidth = 780;
  limits.availableHeight = 420;
  limits.largestWidth = 640;
  limits.largestHeight = 400;
  limits.clientRatioX = 0.9f;
  limits.clientRatioY = 0.9f;
  limits.maxZoom = 8.0f;
  return limits;
}

// The exact float comparison holds as long as the fit returns one of these very literals; a zoom
// computed by division would miss them.
bool IsListedReduction(float zoom) {
  for (float listed : {1.0f, 0.75f, 0.5f, 0.33f, 0.25f, 0.2f, 0.15f, 0.1f, 0.05f}) {
    if (zoom == listed) return true;
  }
  return false;
}

}  // namespace

TEST(WindowPlacement, LargeImagesGetAListedReduction) {
  // 781 x 421 is one pixel over the available area both ways; 100000 x 3 is still 5000 wide at
  // 0.05.
  const int32_t sizes[][2] = {{1000, 200}, {200, 1000}, {4000, 4000}, {100000, 3}, {781, 421}};
  for (const auto& size : sizes) {
    PlacementResult result = FitPlacement(size[0], size[1], SmallWorkspace());
    EXPECT_TRUE(IsListedReduction(result.zoom)) << size[0] << "x" << size[1] << " " << result.zoom;
    EXPECT_EQ(result.clientWidth, static_cast<int32_t>(static_cast<float>(size[0]) * result.zoom));
  }
  // At 0.75 the image would be 750 wide, beyond the largest width of 640; at 0.5 it is 500.
  EXPECT_FLOAT_EQ(FitPlacement(1000, 200, SmallWorkspace()).zoom, 0.5f);
}

TEST(WindowPlacement, TinyImagesGetAnIntegerZoomWithinTheLimit) {
  struct Case {
    int32_t width, height;
    float maxZoom, zoom;
  };
  // 30 x 20 stops at 20 because 600 x 400 just meets the 640 x 400 maximum and 21 would be 420
  // high. A limit of 2.5 rounds down to 2, and 0 still gives 1.
  const Case cases[] = {{1, 1, 8.0f, 8.0f}, {16, 16, 8.0f, 8.0f}, {100, 100, 8.0f, 4.0f},
                        {1, 1, 2.5f, 2.0f}, {1, 1, 0.0f, 1.0f},   {30, 20, 1e9f, 20.0f}};
  for (const Case& c : cases) {
    PlacementLimits limits = SmallWorkspace();
    limits.maxZoom = c.maxZoom;
    PlacementResult result = FitPlacement(c.width, c.height, limits);
    EXPECT_EQ(result.zoom, std::floor(result.zoom));
    EXPECT_FLOAT_EQ(result.zoom, c.zoom) << c.width << "x" << c.height << " max " << c.maxZoom;
  }
}

TEST(WindowPlacement, NonsensePreferencesAreMadeUsable) {
  EXPECT_EQ(ClampClientRatio(std::numeric_limits<float>::quiet_NaN()), 1.0f);
  EXPECT_EQ(ClampClientRatio(0.0f), 1.0f);
  EXPECT_EQ(ClampClientRatio(-2.0f), 1.0f);
  EXPECT_EQ(ClampClientRatio(7.0f), 1.0f);
  EXPECT_EQ(ClampClientRatio(0.5f), 0.5f);
  PlacementLimits limits;
  limits.availableWidth = -5;
  limits.availableHeight = 0;
  limits.largestWidth = 0;
  limits.largestHeight = -3;
  PlacementLimits clean = SanitizeLimits(limits);
  EXPECT_EQ(clean.availableWidth, 1);
  EXPECT_EQ(clean.largestWidth, 1);
  EXPECT_EQ(clean.largestHeight, 1);
  // The raw limits go in, not the sanitised copy, so the fit has to cope with them itself.
  PlacementResult result = FitPlacement(0, 0, limits);
  EXPECT_GE(result.clientWidth, 0);
  PlacementResult fixed = FixedZoomPlacement(100, 50, std::numeric_limits<float>::quiet_NaN(), SmallWorkspace());
  EXPECT_EQ(fixed.zoom, 1.0f);
  EXPECT_EQ(fixed.clientWidth, 100);
  // The largest width of 640 does not cap a fixed zoom; the ratio of the available area does.
  fixed = FixedZoomPlacement(4000, 4000, 64.0f, SmallWorkspace());
  EXPECT_EQ(fixed.clientWidth, 701);  // 0.9f x 780 lies just below 702
  EXPECT_EQ(fixed.clientHeight, 377);
}
