/*
 * Checks the mapping between client pixels and image pixels along one axis, over combinations of
 * zoom and image length. Mapping builds the axis for a pair, and the tests then look at bounds,
 * order, round trips and the raw scale.
 */
#include "views/render/AxisMapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const float kZooms[] = {0.05f, 0.1f, 0.25f, 0.333f, 0.5f, 1.0f, 2.0f, 3.0f, 7.5f, 16.0f, 64.0f};
const int32_t kLengths[] = {1, 2, 3, 257, 4000};

AxisMapping Mapping(int32_t n, float zoom) {
  AxisMapping m;
  m.imageLength = n;
  // Truncation can give 0, as for one pixel at zoom 0.5; the bounds test skips such axes.
  m.zoomedLength = static_cast<int32_t>(static_cast<float>(n) * zoom);
  return m;
}

}  // namespace

TEST(AxisMapping, EveryClientPixelMapsIntoTheImage) {
  for (float zoom : kZooms) {
    for (int32_t n : kLengths) {
      AxisMapping m = Mapping(n, zoom);
      if (m.zoomedLength < 1) continue;
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << " n " << n);
      EXPECT_EQ(m.ClientToImage(0), 0);
      // A single client pixel cannot show both ends; it maps to image pixel 0.
      if (m.zoomedLength >= 2) {
        EXPECT_EQ(m.ClientToImage(m.zoomedLength - 1), n - 1);
      }
      int32_t last = -1;
      for (int32_t c = 0; c < m.zoomedLength; ++c) {
        int32_t top = m.ClientToImage(c);
        int32_t bottom = m.ClientToImageBottomUp(c);
        ASSERT_GE(top, 0);
        ASSERT_LT(top, n);
        ASSERT_GE(bottom, 0);
        ASSERT_LT(bottom, n);
        ASSERT_GE(top, last);
        last = top;
      }
    }
  }
}

TEST(AxisMapping, ImageToClientToImageIsTheIdentityWhenMagnified) {
  for (float zoom : kZooms) {
    // Below 1.0 several image pixels share a client pixel, so no round trip can hold.
    if (zoom < 1.0f) continue;
    for (int32_t n : kLengths) {
      AxisMapping m = Mapping(n, zoom);
      m.scroll = 3;
      m.margin = 5;
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << " n " << n);
      for (int32_t i = 0; i < n; ++i) {
        ASSERT_EQ(m.ClientToImage(m.ImageToClient(i)), i);
        ASSERT_EQ(m.ClientToImageFine(m.ImageToClientFine(i * 16384)) >> 14, i);
      }
    }
  }
}

TEST(AxisMapping, OnePixelImageMapsEveryColumnToZero) {
  for (float zoom : kZooms) {
    AxisMapping m = Mapping(1, zoom);
    for (int32_t c = 0; c < m.zoomedLength; ++c) EXPECT_EQ(m.ClientToImage(c), 0);
    EXPECT_EQ(m.ImageToClient(0), 0);
  }
}

TEST(AxisMapping, ScaleOfTinyZoomedLengths) {
  EXPECT_EQ(AxisScale(4000, 1), int64_t{3999} << 32);
  EXPECT_EQ(AxisScale(1, 1), 0);
  EXPECT_EQ(AxisScale(1, 1, true), 1);
  // The scale has 32 fraction bits. The -1 keeps 7 times the scale just under 4 << 32, so client
  // pixel 7 lands on image pixel 3, not 4.
  EXPECT_EQ(AxisScale(4, 8), (int64_t{4} << 32) / 7 - 1);
}
