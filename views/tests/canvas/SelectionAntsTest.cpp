#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

constexpr uint32_t kGrey = 0xFF808080;
constexpr COLORREF kFirst = RGB(255, 0, 0);
constexpr COLORREF kSecond = RGB(0, 0, 255);

// A grey 20 x 20 picture at zoom 1 with the square (5, 5) to (10, 10) selected.
class SelectionAntsTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    settings.Selection_Color1 = 0xFF0000;
    settings.Selection_Color2 = 0x0000FF;
    content = Content(1, 1, 20, 20, [](int32_t, int64_t, int32_t, int32_t) { return kGrey; });
    BitmapSurface& selection = content->Selection();
    ASSERT_EQ(selection.CreateMask(), 0u);
    std::vector<uint32_t> ink(25, 0xFF000000u);
    FilterBlock block;
    block.area = {5, 5, 10, 10};
    block.pixels = ink.data();
    ASSERT_EQ(selection.WriteMask(&block, kMergeDefault), S_OK);
    document = Open<DocBitmap>(content.Get(), RECT{0, 0, 200, 200});
  }
  // The screen at a zoomed point of the picture.
  COLORREF At(ImageWin& window, int32_t x, int32_t y) {
    const ImageView& view = *window.GetImageView();
    return CanvasPixel(window, x + view.marginX - view.scrollX, y + view.marginY - view.scrollY);
  }

  RefPtr<DocData> content;
  RefPtr<Document> document;
};

}  // namespace

TEST_F(SelectionAntsTest, TheAntsAlternateOverTicksAlongTheEdgeOnly) {
  ImageWin& window = WindowOf(*document);
  DrBmpWin& canvas = *window.GetCanvas();
  window.ShowSelection(TRUE);
  EXPECT_TRUE(window.IsSelectionShown());
  UpdateWindow(canvas.GetHandle());
  canvas.AnimateSelectionOutline();
  // A rebuild paints every phase once: (x + y) & 7 of 2 to 5 in the second
  // colour, the others in the first.
  EXPECT_EQ(At(window, 5, 5), kSecond);
  EXPECT_EQ(At(window, 5, 9), kFirst);
  EXPECT_EQ(At(window, 7, 7), RGB(0x80, 0x80, 0x80)) << "inside the selection";
  EXPECT_EQ(At(window, 4, 5), RGB(0x80, 0x80, 0x80)) << "outside the selection";
  canvas.AnimateSelectionOutline();
  EXPECT_EQ(At(window, 5, 5), kFirst);
  EXPECT_EQ(At(window, 5, 9), kSecond);
  ASSERT_TRUE(window.GetImageView()->outline.IsUpToDate());
  // Every edge pixel of the 5 x 5 square, once per open side.
  EXPECT_EQ(window.GetImageView()->outline.Points().size(), 20u);
}

TEST_F(SelectionAntsTest, HiddenAntsDrawNothing) {
  ImageWin& window = WindowOf(*document);
  window.ShowSelection(FALSE);
  UpdateWindow(window.GetCanvas()->GetHandle());
  window.GetCanvas()->AnimateSelectionOutline();
  EXPECT_EQ(At(window, 5, 5), RGB(0x80, 0x80, 0x80));
  EXPECT_TRUE(window.GetImageView()->outline.Points().empty());
}

// Deselect repaints the canvas; the ticks after it must not paint the old
// outline back.
TEST_F(SelectionAntsTest, TheAntsLeaveTheScreenWithTheSelection) {
  ImageWin& window = WindowOf(*document);
  DrBmpWin& canvas = *window.GetCanvas();
  window.ShowSelection(TRUE);
  UpdateWindow(canvas.GetHandle());
  canvas.AnimateSelectionOutline();
  ASSERT_EQ(At(window, 5, 5), kSecond);
  content->Selection().FreeAll();
  InvalidateRect(canvas.GetHandle(), nullptr, FALSE);
  UpdateWindow(canvas.GetHandle());
  PumpMessages();
  for (int tick = 0; tick < 8; ++tick) canvas.AnimateSelectionOutline();
  for (const POINT& p : {POINT{5, 5}, POINT{5, 9}, POINT{9, 9}, POINT{9, 5}}) {
    EXPECT_EQ(At(window, p.x, p.y), RGB(0x80, 0x80, 0x80)) << p.x << ", " << p.y;
  }
}
