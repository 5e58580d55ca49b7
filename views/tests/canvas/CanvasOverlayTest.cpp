/*
 * Checks the canvas overlay by counting screen pixels that differ from the picture's plain grey.
 * Each test repaints first to have a clean start, then adds the band, repaints or scrolls, and
 * counts again. The picture's single colour is what makes a leftover band pixel countable.
 */
#include "views/canvas/CanvasOverlay.h"

#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

constexpr COLORREF kScreenGrey = RGB(0x80, 0x80, 0x80);

// A grey 300 x 120 picture in a window too small for it, and a rubber band
// across its lower half.
class CanvasOverlayTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    settings.RedrawDeferUpdate = 0;
    // The blinking pixel caret would count as marked.
    settings.View_Cursor_Show = 0;
    content = Content(1, 1, 300, 120, [](int32_t, int64_t, int32_t, int32_t) { return 0xFF808080u; });
    document = Open<DocBitmap>(content.Get(), RECT{0, 0, 220, 200});
    // Path coordinates carry 14 fraction bits, so 10 << 14 means 10 pixels; the line runs from 10
    // to 150 at height 30.
    ASSERT_EQ(band.AddLine(10 << 14, 30 << 14, 150 << 14, 30 << 14), kStatusOk);
  }
  // Screen pixels of the canvas that are not the picture's grey.
  int Marked(ImageWin& window) {
    HWND canvas = window.GetCanvas()->GetHandle();
    const ImageView& view = *window.GetImageView();
    RECT client{};
    GetClientRect(canvas, &client);
    HDC dc = GetDC(canvas);
    int marked = 0;
    // The loops stay within both the client area and the zoomed picture, since the surroundings
    // are not grey and would be counted.
    for (int y = std::max<int>(view.marginY, 0); y < std::min<int>(client.bottom, view.marginY + view.zoomedHeight); ++y) {
      for (int x = std::max<int>(view.marginX, 0); x < std::min<int>(client.right, view.marginX + view.zoomedWidth); ++x) {
        marked += GetPixel(dc, x, y) != kScreenGrey;
      }
    }
    ReleaseDC(canvas, dc);
    return marked;
  }
  // UpdateWindow paints before it returns, so the pixels can be read right after.
  static void Repaint(ImageWin& window) {
    InvalidateRect(window.GetCanvas()->GetHandle(), nullptr, FALSE);
    UpdateWindow(window.GetCanvas()->GetHandle());
  }

  RefPtr<DocData> content;
  RefPtr<Document> document;
  OutlinePath band;
};

}  // namespace

TEST_F(CanvasOverlayTest, TheBandIsDrawnInXorKeptOverRepaintsAndErased) {
  ImageWin& window = WindowOf(*document);
  DrBmpWin& canvas = *window.GetCanvas();
  Repaint(window);
  ASSERT_EQ(Marked(window), 0);
  ASSERT_EQ(canvas.AddOverlay(band), kStatusOk);
  const int drawn = Marked(window);
  // The line is 140 pixels long at zoom 1, which leaves room above the bound of 100.
  EXPECT_GT(drawn, 100);
  Repaint(window);
  // XOR drawn twice cancels out, so an equal count shows that a repaint neither lost the band nor
  // drew it over itself.
  EXPECT_EQ(Marked(window), drawn);
  canvas.ClearOverlay();
  EXPECT_EQ(Marked(window), 0);
  EXPECT_TRUE(canvas.Overlay().IsEmpty());
}

TEST_F(CanvasOverlayTest, AfterAScrollAndARepaintNoXorPixelRemains) {
  ImageWin& window = WindowOf(*document);
  DrBmpWin& canvas = *window.GetCanvas();
  Repaint(window);
  ASSERT_EQ(canvas.AddOverlay(band), kStatusOk);
  ASSERT_GT(Marked(window), 0);
  // Scrolling moves the picture under a band drawn for the old position. After the repaint the
  // overlay counts as hidden and no mark may remain.
  canvas.ScrollToX(40, TRUE);
  ASSERT_EQ(window.GetImageView()->scrollX, 40);
  Repaint(window);
  EXPECT_EQ(Marked(window), 0);
  EXPECT_TRUE(canvas.Overlay().hidden);
  // The tool's next band shows again, and clearing it leaves nothing.
  canvas.ClearOverlay();
  ASSERT_EQ(canvas.AddOverlay(band), kStatusOk);
  EXPECT_GT(Marked(window), 0);
  canvas.ClearOverlay();
  EXPECT_EQ(Marked(window), 0);
}
