/*
 * Exercises the preview window from creation to playback: fitting, blanking, scrolling by drag,
 * zooming about an anchor, replacing a dialog control and stepping through frames. Most tests
 * create the preview through Make, which forces a 200 x 200 client so that zooms and rectangles
 * can be worked out by hand. They then set data and zoom and read the result from the view state,
 * the screen pixels or the scroll bar. The playback test adds a timer engine and a parent window
 * that records notifications.
 */
#include "views/preview/PreviewWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "operations/playback/PlaybackMessages.h"
#include "operations/playback/TimerEngine.h"
#include "platform/gdi.h"
#include "views/tests/helpers/SilentTimer.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;

// A preview on the frame, its client 200 x 200.
class PreviewWinTest : public ViewFrameFixture {
 protected:
  void Make(uint32_t options) { Make(preview, options); }
  void Make(PreviewWin& target, uint32_t options) {
    ASSERT_EQ(target.Create(0, 0, 204, 204, &frame, options), 0u);
    RECT client{};
    GetClientRect(target.GetHandle(), &client);
    // The borders take 204 minus the client size, so adding that to 200 gives the outer size
    // needed. A client 202 wide, for example, means borders of 2 and an outer width of 202.
    MoveWindow(target.GetHandle(), 0, 0, 200 + 204 - client.right, 200 + 204 - client.bottom, TRUE);
  }
  RefPtr<DocData> Red(int32_t width, int32_t height) {
    return Content(1, 1, width, height, [](int32_t, int64_t, int32_t, int32_t) { return kRed; });
  }
  // Reads what is on the screen, so callers run UpdateWindow first to have a pending paint done.
  COLORREF Pixel(int x, int y) {
    HDC dc = GetDC(preview.GetHandle());
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(preview.GetHandle(), dc);
    return color;
  }

  PreviewWin preview;
};

}  // namespace

TEST_F(PreviewWinTest, PicturesFitTheAreaByTheirShape) {
  Make(0);
  RECT client{};
  GetClientRect(preview.GetHandle(), &client);
  ASSERT_EQ(client.right, 200);
  ASSERT_EQ(client.bottom, 200);
  struct Case {
    int32_t width, height;
    RECT rect;
    float zoom;
  };
  // The smaller ratio wins: 400 x 100 gives 200/400 = 0.5 and 200/100 = 2, so zoom 0.5 and a 200 x
  // 50 rectangle. The 50 x 50 picture is enlarged by 4.
  const Case cases[] = {
      {400, 100, {0, 0, 200, 50}, 0.5f},
      {100, 400, {0, 0, 50, 200}, 0.5f},
      {50, 50, {0, 0, 200, 200}, 4.0f},
  };
  for (const Case& c : cases) {
    RECT rect{};
    float zoom = 0;
    preview.FitImageRect(c.width, c.height, &rect, &zoom);
    EXPECT_EQ(rect.right, c.rect.right) << c.width << " x " << c.height;
    EXPECT_EQ(rect.bottom, c.rect.bottom) << c.width << " x " << c.height;
    EXPECT_FLOAT_EQ(zoom, c.zoom) << c.width << " x " << c.height;
  }
}

TEST_F(PreviewWinTest, FittingNeverEnlargesWhenTheOptionSaysSo) {
  for (uint32_t options : {0u, PreviewWin::kFitNoEnlarge}) {
    // A new window for each option, since the options are given at creation.
    PreviewWin small;
    Make(small, options);
    RefPtr<DocData> data = Red(50, 50);
    small.SetData(data.Get());
    ASSERT_NE(small.View(), nullptr);
    EXPECT_FLOAT_EQ(small.View()->zoom, options ? 1.0f : 4.0f);
  }
}

TEST_F(PreviewWinTest, ABlankOrDisabledPreviewShowsTheFaceColourAndNoBars) {
  Make(PreviewWin::kDragScroll);
  RefPtr<DocData> data = Red(400, 400);
  preview.SetData(data.Get());
  preview.SetZoom(PreviewWin::kZoomOne, TRUE);
  UpdateWindow(preview.GetHandle());
  // Nothing has called SetBlank yet: a new preview starts blank even when it has data.
  EXPECT_EQ(Pixel(10, 10), GetSysColor(COLOR_BTNFACE));
  preview.SetBlank(false);
  UpdateWindow(preview.GetHandle());
  // A COLORREF keeps red in its low byte, so kRed, with red in bits 16 to 23, reads back as
  // 0x0000FF.
  EXPECT_EQ(Pixel(10, 10), 0x0000FFu);
  SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(preview.GetHandle(), SB_HORZ, &info);
  // Scroll positions count from 0, so 400 pixels end at 399.
  EXPECT_EQ(info.nMax, 399);
  EnableWindow(preview.GetHandle(), FALSE);
  UpdateWindow(preview.GetHandle());
  EXPECT_EQ(Pixel(10, 10), GetSysColor(COLOR_BTNFACE));
  // Zeroed again so that the earlier 399 cannot linger: GetScrollInfo leaves the structure alone
  // when the window has no bar, and that must read as 0 too.
  info = SCROLLINFO{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(preview.GetHandle(), SB_HORZ, &info);
  EXPECT_EQ(info.nMax, 0);
}

TEST_F(PreviewWinTest, DraggingScrollsOnlyWhenThereIsSomethingToScroll) {
  Make(PreviewWin::kDragScroll);
  RefPtr<DocData> data = Red(400, 400);
  preview.SetData(data.Get());
  preview.SetBlank(false);
  preview.SetZoom(PreviewWin::kZoomOne, TRUE);
  HWND window = preview.GetHandle();
  // The drag is measured from here, so the test does not depend on where zoom one places the
  // picture.
  const int32_t startX = preview.View()->scrollX, startY = preview.View()->scrollY;
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 70));
  // Two moves show that the steps add up: 40 + 20 = 60 across and 30 + 20 = 50 down. The scroll
  // grows as the pointer goes left and up.
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 50));
  SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(40, 50));
  EXPECT_EQ(preview.View()->scrollX, startX + 60);
  EXPECT_EQ(preview.View()->scrollY, startY + 50);
  // Fitted, the whole picture shows and a drag moves nothing.
  preview.SetZoom(PreviewWin::kZoomFit, TRUE);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 40));
  SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
  EXPECT_EQ(preview.View()->scrollX, 0);
  EXPECT_EQ(preview.View()->scrollY, 0);
}

TEST_F(PreviewWinTest, MadeInPlaceOfADialogControlItTakesItsRectangleAndId) {
  Dialog host;
  ASSERT_EQ(host.CreateModeless(109, frame.GetHandle(), 0), 0u);
  // IsWindowVisible also looks at the parents, so the host must be shown for the last check on the
  // preview.
  ShowWindow(host.GetHandle(), SW_SHOW);
  HWND placeholder = GetDlgItem(host.GetHandle(), 1107);
  ASSERT_TRUE(placeholder);
  RECT expected{};
  // Taken now because the placeholder is destroyed when the preview replaces it.
  GetWindowRect(placeholder, &expected);
  PreviewWin inPlace;
  ASSERT_EQ(inPlace.CreateInPlaceOf(1107, &host, 0), 0u);
  EXPECT_EQ(GetDlgItem(host.GetHandle(), 1107), inPlace.GetHandle());
  EXPECT_FALSE(IsWindow(placeholder));
  RECT rect{};
  GetWindowRect(inPlace.GetHandle(), &rect);
  EXPECT_EQ(rect.left, expected.left);
  EXPECT_EQ(rect.top, expected.top);
  EXPECT_EQ(rect.right, expected.right);
  EXPECT_TRUE(IsWindowVisible(inPlace.GetHandle()));
  // A missing control leaves an empty preview.
  PreviewWin missing;
  // Creation still reports success for an id the dialog does not have.
  ASSERT_EQ(missing.CreateInPlaceOf(4242, &host, 0), 0u);
  GetWindowRect(missing.GetHandle(), &rect);
  EXPECT_EQ(rect.right - rect.left, 0);
}

TEST_F(PreviewWinTest, AZoomValueKeepsTheAnchorWhereItIs) {
  Make(0);
  RefPtr<DocData> data = Red(400, 400);
  preview.SetData(data.Get());
  preview.SetZoom(PreviewWin::kZoomOne, TRUE);
  // The anchor is an image point; it stays at its client place.
  const POINT anchor{120, 80};
  const POINT before = preview.View()->ImageToClientTopDown(anchor);
  // At zoom 4 the anchor lies 480, 320 into the picture instead of 120, 80, so the scroll must
  // take up 360 and 240 to hold it in place.
  preview.SetZoomValue(4.0f, &anchor);
  EXPECT_FLOAT_EQ(preview.View()->zoom, 4.0f);
  const POINT after = preview.View()->ImageToClientTopDown(anchor);
  // One pixel is allowed for rounding, as scroll offsets are whole numbers.
  EXPECT_LE(std::abs(after.x - before.x), 1);
  EXPECT_LE(std::abs(after.y - before.y), 1);
}

namespace {

// The dialog's stand-in: it records the preview's transport notifications.
class NotifiedParent : public Window {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* notify = reinterpret_cast<const PreviewTransportNotify*>(lParam);
      // The message field is read only once the code matches, because other notifications may pass
      // a smaller structure.
      if (notify->header.code == static_cast<UINT>(kPreviewTransport)) messages.push_back(notify->message);
      return 0;
    }
    return Window::WindowProc(window, message, wParam, lParam);
  }
  std::vector<uint32_t> messages;
};

}  // namespace

TEST_F(PreviewWinTest, ItsTransportStepsThroughTheFramesAndTellsTheDialog) {
  SilentTimer timer;
  TimerEngine timers{HWND(), timer};
  ASSERT_EQ(timers.Start(), kStatusOk);
  NotifiedParent parent;
  ASSERT_EQ(parent.Create("Anim.RedrawVH", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 300, 300, frame.GetHandle(), nullptr, 0),
            0u);
  {
    // The inner block destroys the preview while the engine still runs, so the client count after
    // it shows that the preview signed itself off. The parent lives outside because it must
    // outlast its child.
    PreviewWin animated;
    ASSERT_EQ(animated.Create(0, 0, 200, 200, &parent, 0), 0u);
    RefPtr<DocData> data = Content(1, 4, 20, 20, [](int32_t, int64_t, int32_t, int32_t) { return kRed; });
    animated.SetData(data.Get());
    animated.SetTimerEngine(&timers);
    ASSERT_NE(animated.Transport(), nullptr);
    animated.Transport()->OnCommand(TransportController::kCmdLastFrame, 0);
    EXPECT_EQ(animated.View()->CurrentFrame(), 3u);
    animated.Transport()->OnCommand(TransportController::kCmdPlay, 0);
    ASSERT_EQ(timers.ClientCount(), 1u);
    uint16_t sequence = 0;
    // The tick must carry the sequence the engine holds for this client, so it is looked up first.
    ASSERT_NE(timers.FindClient(animated.Transport()->GetView().Get(), &sequence), 0u);
    // The sequence travels in the high 16 bits: 5 becomes 0x00050000. It is widened to unsigned
    // before the shift, so that a value of 0x8000 or more does not run into the sign bit of an
    // int.
    SendMessageA(animated.GetHandle(), MsgTransportTick, 1, static_cast<LPARAM>(uint32_t{sequence} << 16));
    EXPECT_EQ(animated.View()->CurrentFrame(), 1u);
    ASSERT_FALSE(parent.messages.empty());
    EXPECT_EQ(parent.messages.back(), MsgTransportTick);
  }
  // Gone, the preview no longer plays.
  EXPECT_EQ(timers.ClientCount(), 0u);
  timers.Stop();
}
