#include "views/canvas/DrBmpWin.h"

#include <gtest/gtest.h>

#include "operations/render/RenderThread.h"
#include "platform/kernel.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr COLORREF kScreenRed = 0x0000FF;
constexpr int kWaitSteps = 5000;

// A red 200 x 200 picture larger than its canvas, with large repaints sent to
// a running render thread.
class DeferredPaintTest : public ViewFrameFixture {
 protected:
  void SetUp() override {
    ViewFrameFixture::SetUp();
    ASSERT_EQ(thread.Start(), 0);
    for (int i = 0; i < kWaitSteps && !thread.IsRunning(); ++i) Sleep(1);
    ASSERT_TRUE(thread.IsRunning());
    frame.renderThread = &thread;
    settings.RedrawDeferUpdate = 1;
    content = Content(1, 1, 200, 200, [](int32_t, int64_t, int32_t, int32_t) { return kRed; });
    document = Open<DocBitmap>(content.Get(), {0, 0, 180, 160});
    canvas = WindowOf(*document).GetCanvas()->GetHandle();
  }
  void TearDown() override {
    frame.renderThread = nullptr;
    PostThreadMessageA(thread.GetThreadId(), WM_QUIT, 0, 0);
    for (int i = 0; i < kWaitSteps && thread.IsRunning(); ++i) {
      PumpMessages();
      Sleep(1);
    }
    document.Set(nullptr);
    ViewFrameFixture::TearDown();
  }
  void Repaint(RECT area) {
    InvalidateRect(canvas, &area, FALSE);
    UpdateWindow(canvas);
  }
  // Serves the thread's answers until the pixel shows red.
  bool BecomesRed(int x, int y) {
    for (int i = 0; i < kWaitSteps; ++i) {
      if (CanvasPixel(WindowOf(*document), x, y) == kScreenRed) return true;
      PumpMessages();
      Sleep(1);
    }
    return false;
  }

  RenderThread thread;
  RefPtr<DocData> content;
  RefPtr<Document> document;
  HWND canvas{};
};

}  // namespace

TEST_F(DeferredPaintTest, SmallRepaintsAreDrawnAtOnce) {
  Repaint({0, 0, 200, 200});
  ASSERT_TRUE(BecomesRed(5, 5));
  // Paint something else over it, then repaint 50 x 59 = 2950 pixels.
  HDC dc = GetDC(canvas);
  PatBlt(dc, 0, 0, 50, 59, BLACKNESS);
  ReleaseDC(canvas, dc);
  Repaint({0, 0, 50, 59});
  EXPECT_EQ(CanvasPixel(WindowOf(*document), 10, 10), kScreenRed);
}

TEST_F(DeferredPaintTest, LargeRepaintsShowTheHatchUntilTheRenderThreadAnswers) {
  Repaint({0, 0, 200, 200});
  ASSERT_TRUE(BecomesRed(5, 5));
  Repaint({0, 0, 50, 60});
  // The answer waits until this thread serves its messages.
  EXPECT_NE(CanvasPixel(WindowOf(*document), 10, 10), kScreenRed);
  EXPECT_TRUE(BecomesRed(10, 10));
}

TEST_F(DeferredPaintTest, WithoutARunningThreadTheCanvasPaintsItself) {
  frame.renderThread = nullptr;
  HDC dc = GetDC(canvas);
  PatBlt(dc, 0, 0, 100, 100, BLACKNESS);
  ReleaseDC(canvas, dc);
  Repaint({0, 0, 100, 100});
  EXPECT_EQ(CanvasPixel(WindowOf(*document), 50, 50), kScreenRed);
}
