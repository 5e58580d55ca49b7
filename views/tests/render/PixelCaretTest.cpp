/*
 * Drives a caret that marks one image pixel in a real window and reads the outcome back from
 * Windows. MoveTo chooses the image pixel, Place ties the caret to a window, and Refresh rebuilds
 * it after the zoom has changed. The fixture supplies the focused host window and a view whose
 * zoom the tests set by hand.
 */
#include "views/render/PixelCaret.h"

#include <gtest/gtest.h>

#include "views/tests/helpers/ViewTestFrame.h"

namespace {

// A 20 x 10 image shown at a whole zoom from the client's top left.
class PixelCaretTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    ASSERT_EQ(host.Create("Anim.RedrawVH", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 400, 300, frame.GetHandle(), nullptr, 0),
              0u);
    // Windows keeps one caret per message queue, meant for the window that has the keyboard focus.
    SetFocus(host.GetHandle());
    data = Content(1, 1, 20, 10, [](int32_t, int64_t, int32_t, int32_t) { return 0xFFFFFFFFu; });
    view.Set(new ImageView(data.Get()));
    ShowAt(1);
  }
  // The zoom fields are written after Layout, and the margins cleared, so that image pixel (x, y)
  // starts exactly at client (x * zoom, y * zoom).
  void ShowAt(int32_t zoom) {
    view->Layout(20, 10);
    view->zoom = static_cast<float>(zoom);
    view->zoomedWidth = 20 * zoom;
    view->zoomedHeight = 10 * zoom;
    view->marginX = view->marginY = 0;
  }
  static SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
  }

  Window host;
  RefPtr<DocData> data;
  RefPtr<ImageView> view;
  PixelCaret caret;
};

}  // namespace

TEST_F(PixelCaretTest, TheCaretsBitmapAndPlaceFollowThePixelsSize) {
  struct Case {
    int32_t zoom;
    SIZE bitmap;
    POINT at;  // the client position for image pixel (3, 2)
  };
  // A bitmap larger than the zoomed pixel is centred on it: at zoom 5 it is 9 wide, so it starts
  // (9 - 5) / 2 = 2 before the pixel's corner at 15. At zoom 12 both are the same size and no
  // shift is left.
  const Case cases[] = {
      {1, {7, 7}, {3 - 3, 2 - 3}},
      {5, {9, 9}, {15 - 2, 10 - 2}},
      {12, {12, 12}, {36, 24}},
  };
  for (const Case& c : cases) {
    ShowAt(c.zoom);
    caret.MoveTo(3, 2, *view, TRUE);
    caret.Place(host.GetHandle(), *view);
    ASSERT_TRUE(caret.bitmap) << c.zoom;
    EXPECT_EQ(caret.window, host.GetHandle());
    const SIZE size = BitmapSize(caret.bitmap);
    EXPECT_EQ(size.cx, c.bitmap.cx) << c.zoom;
    EXPECT_EQ(size.cy, c.bitmap.cy) << c.zoom;
    POINT at{};
    GetCaretPos(&at);
    EXPECT_EQ(at.x, c.at.x) << c.zoom;
    EXPECT_EQ(at.y, c.at.y) << c.zoom;
  }
}

TEST_F(PixelCaretTest, MovingClampsIntoTheImageThenSnaps) {
  caret.MoveTo(-5, 13, *view, TRUE);
  EXPECT_EQ(caret.point.x, 0);
  EXPECT_EQ(caret.point.y, 9);
  // FALSE skips the clamp, so the point may lie outside the image.
  caret.MoveTo(-5, 13, *view, FALSE);
  EXPECT_EQ(caret.point.x, -5);
  view->grid.spacingX = view->grid.spacingY = 8;
  view->grid.flags = SnapGrid::kSnap;
  // With a spacing of 8, column 13 is nearer to 16 than to 8, and row 3 is nearer to 0.
  caret.MoveTo(13, 3, *view, TRUE);
  EXPECT_EQ(caret.point.x, 16);
  EXPECT_EQ(caret.point.y, 0);
}

TEST_F(PixelCaretTest, AZoomRemakesThePlacedCaretAndDestroyForgetsIt) {
  caret.MoveTo(1, 1, *view, TRUE);
  caret.Refresh(*view);
  EXPECT_FALSE(caret.bitmap) << "no caret until one is placed";
  caret.Place(host.GetHandle(), *view);
  ShowAt(5);
  caret.Refresh(*view);
  // The size field follows the zoomed pixel, while the bitmap reaches 2 further on each side.
  EXPECT_EQ(caret.size.cx, 5);
  EXPECT_EQ(BitmapSize(caret.bitmap).cx, 9);
  caret.Destroy();
  EXPECT_FALSE(caret.window);
  EXPECT_FALSE(caret.bitmap);
  EXPECT_EQ(caret.size.cx, 0);
}
