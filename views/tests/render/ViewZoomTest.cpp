/*
 * Checks how a view places a zoomed image in its client area: margins when it is smaller,
 * scrolling when it is larger. The zoom must be set before Layout, which derives the zoomed size
 * and the margins from it.
 */
#include "views/render/ViewZoom.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

ViewZoom View(int32_t image, int32_t client, float zoom) {
  ViewZoom view;
  view.zoom = zoom;
  view.Layout(image, image, client, client);
  return view;
}

}  // namespace

TEST(ViewZoom, LayoutCentresASmallImage) {
  ViewZoom view = View(100, 301, 2.0f);
  EXPECT_EQ(view.zoomedWidth, 200);
  // The 301 - 200 = 101 spare pixels are halved and rounded up.
  EXPECT_EQ(view.marginX, 51);
  view = View(100, 150, 2.0f);
  EXPECT_EQ(view.marginX, 0);
  view = View(0, 10, 1.0f);
  EXPECT_EQ(view.imageWidth, 1);
}

TEST(ViewZoom, SetZoomKeepsTheAnchorInPlace) {
  ViewZoom view = View(400, 200, 1.0f);
  view.scrollX = view.scrollY = 50;
  POINT anchor{120, 80};
  POINT before = view.ImageToClientTopDown(anchor);
  view.SetZoom(4.0f, &anchor, 0);
  POINT after = view.ImageToClientTopDown(anchor);
  // Scroll positions are whole pixels, so the anchor may land one pixel off.
  EXPECT_NEAR(after.x, before.x, 1);
  EXPECT_NEAR(after.y, before.y, 1);
  // Zooming out of a scrolled view never scrolls before the image.
  view.SetZoom(0.05f, nullptr, 0);
  EXPECT_GE(view.scrollX, 0);
  EXPECT_LE(view.scrollX, view.zoomedWidth);
}

TEST(ViewZoom, SetZoomCentresTheAnchor) {
  ViewZoom view = View(400, 200, 1.0f);
  POINT anchor{300, 100};
  view.SetZoom(2.0f, &anchor, 1, SIZE{200, 200}, SIZE{16, 16});
  // The image is larger than the canvas both ways, so both bars take room.
  EXPECT_EQ(view.scrollX, 600 - 92);
  EXPECT_EQ(view.scrollY, 200 - 92);
  view.SetZoom(1.0f, nullptr, 1, SIZE{1000, 1000}, SIZE{16, 16});
  EXPECT_EQ(view.scrollX, 0);
  view.SetZoom(std::numeric_limits<float>::quiet_NaN(), nullptr, 1, SIZE{100, 100});
  EXPECT_EQ(view.zoom, 1.0f);
}

TEST(ViewZoom, AntsPhasesWrapBothWays) {
  ViewZoom view;
  EXPECT_EQ(view.AdvanceAntsPhase(1), 100);
  EXPECT_EQ(view.antsPhaseA, 1);
  EXPECT_EQ(view.antsPhaseB, 5);
  view.AdvanceAntsPhase(-3);
  // Both phases run modulo 8, four apart: 1 - 3 = -2 wraps to 6, while 5 - 3 = 2 needs no wrap.
  EXPECT_EQ(view.antsPhaseA, 6);
  EXPECT_EQ(view.antsPhaseB, 2);
}
