#include "views/canvas/DrBmpWin.h"

#include <gtest/gtest.h>

#include "operations/render/RenderThread.h"
#include "platform/kernel.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr COLORREF kScreenRed = 0x0000FF;
constexpr int kWaitSteps = 5000;

// Holds the render thread inside its rendering until released.
class GateView : public RenderView {
 public:
  GateView(HANDLE inside, HANDLE release) : m_inside(inside), m_release(release) {}
  void Render(const RECT&) override {
    SetEvent(m_inside);
    WaitForSingleObject(m_release, INFINITE);
  }
  void MergeArea(RenderView&, const RECT&, RECT&) override {}
  Status ComposeFrame(uint32_t, const RECT&) override { return kStatusUnsupported; }

 private:
  HANDLE m_inside;
  HANDLE m_release;
};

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

  // Serves answers until the thread has rendered every request posted so far.
  bool Drain() {
    HANDLE reached = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE open = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    RefPtr<RenderRequest> gate(new RenderRequest);
    gate->view.Set(new GateView(reached, open));
    bool drained = thread.Post(MsgRender, gate.Get());
    bool done = false;
    for (int i = 0; drained && i < kWaitSteps && !done; ++i) {
      done = WaitForSingleObject(reached, 0) == WAIT_OBJECT_0;
      PumpMessages();
      Sleep(1);
    }
    CloseHandle(reached);
    CloseHandle(open);
    return drained && done;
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

TEST_F(DeferredPaintTest, RepaintsQueuedAcrossAZoomChangeRenderTheWholeCanvasAtTheNewZoom) {
  // Room for deferred repaints in the left third, and canvas to their right that neither touches.
  SetWindowPos(WindowOf(*document).GetHandle(), HWND(), 0, 0, 280, 260, SWP_NOMOVE | SWP_NOZORDER);
  PumpMessages();
  RECT client{};
  GetClientRect(canvas, &client);
  Repaint(client);
  ASSERT_TRUE(BecomesRed(client.right / 2, client.bottom / 2));
  const LONG third = client.right / 3;
  const LONG half = client.bottom / 2;
  ASSERT_GE(int64_t{third} * half, kDeferredPaintPixels);

  HANDLE inside = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  RefPtr<RenderRequest> gate(new RenderRequest);
  gate->view.Set(new GateView(inside, release));
  ASSERT_TRUE(thread.Post(MsgRender, gate.Get()));
  // Earlier answers are served until the thread is held.
  bool held = false;
  for (int i = 0; i < kWaitSteps && !held; ++i) {
    held = WaitForSingleObject(inside, 0) == WAIT_OBJECT_0;
    PumpMessages();
    Sleep(1);
  }
  if (!held) SetEvent(release);
  ASSERT_TRUE(held);
  HDC dc = GetDC(canvas);
  PatBlt(dc, 0, 0, client.right, client.bottom, BLACKNESS);
  ReleaseDC(canvas, dc);
  // Two repaints of the left third, the second one after the zoom doubled;
  // nothing else is invalid.
  Repaint({0, 0, third, half});
  WindowOf(*document).GetImageView()->SetZoom(2.0f, nullptr, HWND(), 0);
  Repaint({0, half, third, client.bottom});
  EXPECT_NE(CanvasPixel(WindowOf(*document), client.right - 5, half / 2), kScreenRed);
  SetEvent(release);
  EXPECT_TRUE(BecomesRed(client.right - 5, half / 2));
  CloseHandle(inside);
  CloseHandle(release);
}

TEST_F(DeferredPaintTest, ALargeRepaintWaitsForTheDocumentsLock) {
  Repaint({0, 0, 200, 200});
  ASSERT_TRUE(BecomesRed(5, 5));
  ASSERT_TRUE(Drain());
  RefPtr<TestDocument> locked(new TestDocument(document->GetId(), content));
  frame.documents[document->GetId()] = RefPtr<OpDocument>(locked.Get());
  HDC dc = GetDC(canvas);
  PatBlt(dc, 0, 0, 100, 100, BLACKNESS);
  ReleaseDC(canvas, dc);
  // A commit holds the lock: the render thread must not compose meanwhile.
  locked->Lock();
  Repaint({0, 0, 100, 100});
  for (int i = 0; i < 200; ++i) {
    PumpMessages();
    Sleep(1);
  }
  EXPECT_NE(CanvasPixel(WindowOf(*document), 50, 50), kScreenRed);
  locked->Unlock();
  EXPECT_TRUE(BecomesRed(50, 50));
  frame.documents.clear();
}
