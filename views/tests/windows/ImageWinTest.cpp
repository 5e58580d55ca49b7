/*
 * Opens small pictures in real image windows and follows zoom, scrolling, the grid and activation
 * through to the pixels on screen and the state of the view. The tests change a window by message
 * or method call, pump the queue so that pending paints are done, then read the canvas back. Pixel
 * positions are worked out from the view's own margins, scroll position and zoom, so a wrong view
 * and a wrong paint both show up as a wrong colour.
 */
#include "views/windows/ImageWin.h"

#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
// A COLORREF keeps red in its lowest byte, the reverse of the 0xAARRGGBB pixels above, so the same
// red is written differently here.
constexpr COLORREF kScreenRed = 0x0000FF;
constexpr COLORREF kScreenGreen = 0x00FF00;

// An 8 x 6 red picture with one green pixel at (2, 1), rows from the top.
class ImageWinTest : public ViewFrameFixture {
 protected:
  RefPtr<Document> OpenPicture(RECT rect = {0, 0, 320, 260}) {
    content = Content(1, 1, 8, 6, [](int32_t, int64_t, int32_t x, int32_t y) { return x == 2 && y == 1 ? kGreen : kRed; });
    return Open<DocBitmap>(content.Get(), rect);
  }

  // The screen pixel of an image pixel (rows from the top), at its centre.
  COLORREF ShownPixel(ImageWin& window, int32_t x, int32_t y) {
    const ImageView& view = *window.GetImageView();
    // The cast drops any fraction, so this works for whole zooms from 1 up. At zoom 4, image
    // column 2 is read at 2 * 4 + 4 / 2 = 10 pixels from the image's left edge.
    const int32_t zoom = static_cast<int32_t>(view.zoom);
    return CanvasPixel(window, view.marginX - view.scrollX + x * zoom + zoom / 2,
                       view.marginY - view.scrollY + y * zoom + zoom / 2);
  }

  RefPtr<DocData> content;
};

}  // namespace

TEST_F(ImageWinTest, OpensOnItsDocumentAndPaintsTheFrame) {
  RefPtr<Document> document = OpenPicture();
  ImageWin& window = WindowOf(*document);
  ASSERT_NE(window.GetCanvas(), nullptr);
  EXPECT_EQ(window.GetDocKind(), 1u);
  EXPECT_EQ(window.GetDocData(), content.Get());
  const ImageView& view = *window.GetImageView();
  EXPECT_EQ(view.zoom, 1.0f);
  EXPECT_GT(view.marginX, 0);
  EXPECT_EQ(ShownPixel(window, 0, 0), kScreenRed);
  EXPECT_EQ(ShownPixel(window, 2, 1), kScreenGreen);
  EXPECT_EQ(ShownPixel(window, 7, 5), kScreenRed);
  // The margins around a small image.
  EXPECT_EQ(CanvasPixel(window, 1, 1), GetSysColor(COLOR_3DLIGHT));
}

TEST_F(ImageWinTest, TheZoomFieldsMessageZoomsAndRepaints) {
  RefPtr<Document> document = OpenPicture();
  ImageWin& window = WindowOf(*document);
  // The message carries the percentage times 100: 25000 is 250 percent, a factor of 2.5.
  SendMessageA(window.GetHandle(), MsgZoomEditChanged, 0, 25000);
  EXPECT_FLOAT_EQ(window.GetImageView()->zoom, 2.5f);
  SendMessageA(window.GetHandle(), MsgZoomEditChanged, 0, 40000);
  // The pixels below are read from the screen, so the repaint for zoom 4 has to be through first.
  PumpMessages();
  const ImageView& view = *window.GetImageView();
  EXPECT_EQ(view.zoom, 4.0f);
  EXPECT_EQ(view.zoomedWidth, 32);
  EXPECT_EQ(ShownPixel(window, 2, 1), kScreenGreen);
  EXPECT_EQ(ShownPixel(window, 3, 1), kScreenRed);
  // The field's range holds the zoom.
  SendMessageA(window.GetHandle(), MsgZoomEditChanged, 0, 100000000);
  // 100000000 stands for a factor of 10000 and ends at 64. Asking for 100 next is also cut to 64,
  // which the view already has, so SetZoom reports no change.
  EXPECT_EQ(window.GetImageView()->zoom, 64.0f);
  EXPECT_FALSE(window.SetZoom(100.0f, nullptr, TRUE, FALSE, FALSE, TRUE));
}

TEST_F(ImageWinTest, ScrollBarsComeWithALargeImageAndGoWhenItFits) {
  RefPtr<Document> document = OpenPicture();
  ImageWin& window = WindowOf(*document);
  HWND canvas = window.GetCanvas()->GetHandle();
  // The zeroed structure leaves nMax at 0 even when the canvas has no scroll bar and the call
  // fails, so its result isn't checked here.
  SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(canvas, SB_HORZ, &info);
  EXPECT_EQ(info.nMax, 0);
  window.SetZoom(64.0f, nullptr, TRUE, TRUE, FALSE, TRUE);
  PumpMessages();
  info = SCROLLINFO{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(canvas, SB_HORZ, &info));
  // The range counts pixels from 0: eight columns at zoom 64 are 512 pixels, the last one numbered
  // 511.
  EXPECT_EQ(info.nMax, 8 * 64 - 1);
  SendMessageA(canvas, WM_HSCROLL, SB_BOTTOM, 0);
  // A scroll bar with a page stops one page short of its range. With nMax 511 and a page of 300,
  // for example, the last position is 511 - 299 = 212.
  const int32_t last = info.nMax - (static_cast<int32_t>(info.nPage) - 1);
  EXPECT_EQ(window.GetImageView()->scrollX, last);
  EXPECT_EQ(window.GetCanvas()->GetScrollX(), last);
  PumpMessages();
  // Zoomed around the centre, then scrolled to the right end.
  EXPECT_EQ(ShownPixel(window, 7, 1), kScreenRed);

  window.SetZoom(1.0f, nullptr, TRUE, TRUE, FALSE, TRUE);
  PumpMessages();
  EXPECT_EQ(window.GetImageView()->scrollX, 0);
  EXPECT_EQ(window.GetImageView()->scrollY, 0);
  info = SCROLLINFO{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(canvas, SB_HORZ, &info);
  EXPECT_EQ(info.nMax, 0);
}

TEST_F(ImageWinTest, TheGridShowsOverTheImage) {
  RefPtr<Document> document = OpenPicture();
  ImageWin& window = WindowOf(*document);
  ImageView& view = *window.GetImageView();
  view.grid.spacingX = view.grid.spacingY = 4;
  view.grid.color = 0xFF00FF00;
  window.SetZoom(4.0f, nullptr, TRUE, TRUE, FALSE, TRUE);
  window.ShowGrid(TRUE);
  EXPECT_TRUE(window.IsGridShown());
  // The last mask is 0, so nothing is repainted on the spot and the grid appears once the queue is
  // pumped.
  window.Update(0x80, 0xc8, 0);
  PumpMessages();
  // Column 4 carries a grid line, column 5 does not.
  EXPECT_EQ(CanvasPixel(window, view.marginX + 4 * 4, view.marginY + 2), kScreenGreen);
  // Both points lie in the image's top row, which is all red, so green there can come from the
  // grid alone. Column 4 starts at 4 * 4 = 16, where the line runs; 5 * 4 + 1 = 21 is inside
  // column 5, clear of any line.
  EXPECT_EQ(CanvasPixel(window, view.marginX + 5 * 4 + 1, view.marginY + 2), kScreenRed);
}

// The frame's layer list follows the active window: the window losing
// activation keeps the layers chosen in the list, the one gaining it shows
// its own.
TEST_F(ImageWinTest, TheLayerListFollowsTheActiveWindow) {
  TestLayerPanel list;
  frame.layerList = &list;
  const auto twoLayers = [](int32_t, int64_t, int32_t, int32_t) { return kRed; };
  RefPtr<Document> first = Open<DocBitmap>(Content(2, 1, 8, 6, twoLayers).Get(), RECT{0, 0, 200, 200});
  RefPtr<Document> second = Open<DocBitmap>(Content(2, 1, 8, 6, twoLayers).Get(), RECT{40, 40, 240, 240});
  ImageWin& firstWindow = WindowOf(*first);
  ImageWin& secondWindow = WindowOf(*second);
  ASSERT_FALSE(frame.filledLayerLists.empty());
  // The window opened last is the active one, so the list starts out with the second window's
  // layers.
  EXPECT_EQ(frame.filledLayerLists.back(), &secondWindow);

  // Stands in for a choice made in the list while the second window is active. The window itself
  // hasn't been told yet; it takes the choice over when it loses activation.
  FrameLayerSelection chosen;
  chosen.AddLayer(1);
  chosen.SetCurrentLayer(1);
  list.selection = chosen;
  ActivateMDIChild(firstWindow.GetHandle());
  PumpMessages();
  EXPECT_EQ(frame.filledLayerLists.back(), &firstWindow);
  FrameLayerSelection kept;
  secondWindow.GetImageView()->GetSelection(kept);
  ASSERT_EQ(kept.Layers().Count(), 1);
  EXPECT_EQ(kept.Layers().At(0), 1u);
  EXPECT_EQ(kept.CurrentLayer(), 1);
  EXPECT_EQ(list.selection.Layers().Count(), 0) << "the first window's own selection";

  ActivateMDIChild(secondWindow.GetHandle());
  PumpMessages();
  EXPECT_EQ(frame.filledLayerLists.back(), &secondWindow);
  // The layer kept when the second window was left has travelled back from its view into the list.
  EXPECT_EQ(list.selection.CurrentLayer(), 1);
  ASSERT_EQ(list.selection.Layers().Count(), 1);
  EXPECT_EQ(list.selection.Layers().At(0), 1u);
  // The panel is a local of this test while the frame lives on into teardown, so the frame has to
  // let go of it here.
  frame.layerList = nullptr;
}
