/*
 * Checks how the container arranges the canvas, two rulers and the small boxes between them, and
 * how rulers and canvas scroll together. The fixture turns on both rulers and the status strip in
 * the settings before it opens a picture, and positions are compared in the container's client
 * coordinates. Rulers are then hidden, dragged and read pixel by pixel, so the tests need a real
 * desktop to draw on.
 */
#include "views/windows/ViewContainer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gdi.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

// A 1000 x 600 picture in a 500 x 400 window, both rulers on.
class ViewContainerTest : public ViewFrameFixture {
 protected:
  RefPtr<Document> OpenWide(int32_t width = 1000, int32_t height = 600) {
    settings.Ruler_Horz_Show = 1;
    settings.Ruler_Vert_Show = 1;
    settings.View_StatusBar_Show = 1;
    // Red for the first 100 columns and blue for the rest, so a horizontal shift of the picture
    // can be seen.
    content = Content(1, 1, width, height, [](int32_t, int64_t, int32_t x, int32_t) {
      return x < 100 ? 0xFFFF0000u : 0xFF0000FFu;
    });
    return Open<DocBitmap>(content.Get(), RECT{0, 0, 500, 400});
  }
  static RECT RectIn(HWND parent, HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  // A box counts as empty as soon as one side has no length; its other coordinates may be
  // anything.
  static bool Empty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

  RefPtr<DocData> content;
};

}  // namespace

TEST_F(ViewContainerTest, TheRulersSitAboveAndLeftOfTheCanvasWithTheirBoxes) {
  RefPtr<Document> document = OpenWide();
  ImageWin& window = WindowOf(*document);
  ViewContainer& container = *window.GetContainer();
  HWND box = container.GetHandle();
  const int32_t tH = container.HorizontalRuler()->Thickness();
  const int32_t tV = container.VerticalRuler()->Thickness();
  const RECT canvas = RectIn(box, window.GetCanvas()->GetHandle());
  // The rulers' thicknesses alone set the canvas's corner: the vertical one its left edge, the
  // horizontal one its top.
  EXPECT_EQ(canvas.left, tV);
  EXPECT_EQ(canvas.top, tH);
  const RECT horizontal = RectIn(box, container.HorizontalRuler()->GetHandle());
  EXPECT_EQ(horizontal.left, tV);
  EXPECT_EQ(horizontal.bottom, tH);
  // Both bars show for the large image, so both end boxes are there.
  EXPECT_EQ(horizontal.right, container.RightBox().left);
  EXPECT_FALSE(Empty(container.BottomBox()));
  EXPECT_EQ(container.CornerBox().right, tV);
  EXPECT_EQ(container.CornerBox().bottom, tH);

  window.ShowHorzRuler(FALSE, TRUE);
  // The right box and the corner box go with the horizontal ruler, even though the vertical one
  // still shows.
  EXPECT_TRUE(Empty(container.RightBox()));
  EXPECT_TRUE(Empty(container.CornerBox()));
  EXPECT_FALSE(IsWindowVisible(container.HorizontalRuler()->GetHandle()));
  EXPECT_FALSE(window.IsHorzRulerShown());
  window.ShowVertRuler(FALSE, TRUE);
  RECT client{};
  GetClientRect(box, &client);
  const RECT whole = RectIn(box, window.GetCanvas()->GetHandle());
  EXPECT_EQ(whole.left, 0);
  EXPECT_EQ(whole.top, 0);
  // With both rulers gone the canvas window fills the container to the last pixel.
  EXPECT_EQ(whole.right, client.right);
  EXPECT_EQ(whole.bottom, client.bottom);
}

TEST_F(ViewContainerTest, DraggingTheRulerScrollsTheCanvasAndBothFollow) {
  RefPtr<Document> document = OpenWide();
  ImageWin& window = WindowOf(*document);
  ViewContainer& container = *window.GetContainer();
  Ruler& ruler = *container.HorizontalRuler();
  DrBmpWin& canvas = *window.GetCanvas();
  ASSERT_EQ(canvas.GetScrollX(), 0);
  Drag(ruler.GetHandle(), {200, 4}, {120, 4});
  // The picture follows the pointer: 80 pixels to the left raises the scroll position by 80 and
  // puts the ruler's origin at -80, left of its edge.
  EXPECT_EQ(canvas.GetScrollX(), 80);
  EXPECT_EQ(ruler.Origin(), -80);
  // Clicking the ruler mustn't leave the keyboard there; the canvas has the focus after the drag.
  EXPECT_EQ(GetFocus(), canvas.GetHandle());
  // The scroll bar moves the ruler too.
  canvas.ScrollToX(10, TRUE);
  EXPECT_EQ(ruler.Origin(), -10);
}

TEST_F(ViewContainerTest, TheDesktopShowsRulersStripAndImage) {
  RefPtr<Document> document = OpenWide(300, 200);
  ImageWin& window = WindowOf(*document);
  window.SetZoom(2.0f, nullptr, TRUE, FALSE, FALSE, TRUE);
  window.GetCanvas()->ScrollToX(0, TRUE);
  PumpMessages();
  UpdateWindow(frame.GetHandle());
  // Paints the window and all its children before returning, so the screenshot and the pixel count
  // below see a finished picture.
  RedrawWindow(window.GetHandle(), nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const std::filesystem::path shot = std::filesystem::current_path() / "views-rulers-strip.png";
  EXPECT_TRUE(SaveDesktopPng(shot.string().c_str()));
  Ruler& ruler = *window.GetContainer()->HorizontalRuler();
  HWND handle = ruler.GetHandle();
  RECT client{};
  GetClientRect(handle, &client);
  HDC dc = GetDC(handle);
  // Full ticks along the bottom of the ruler, face colour between them.
  int ticks = 0, face = 0;
  for (int x = 2; x < 200; ++x) {
    // Samples one row 6 pixels above the ruler's bottom edge. A tick that reaches this height
    // shows in the text colour, the gaps in the face colour; of the 198 pixels at least 150 have
    // to be gaps.
    const COLORREF color = GetPixel(dc, x, client.bottom - 6);
    ticks += color == GetSysColor(COLOR_BTNTEXT);
    face += color == GetSysColor(COLOR_BTNFACE);
  }
  ReleaseDC(handle, dc);
  EXPECT_GE(ticks, 2);
  EXPECT_GE(face, 150);
  EXPECT_TRUE(IsWindowVisible(window.GetStrip()->GetHandle()));
  char text[32] = {};
  GetWindowTextA(window.GetStrip()->ZoomField().GetEditWindow(), text, sizeof text);
  // The field shows the factor 2 as a percentage with one decimal.
  EXPECT_STREQ(text, "200.0");
}
