/*
 * Tests the vertical scroll bar at a window's edge, and the size box where two bars meet. The
 * fixture makes a frameless 200 by 200 window at 100,100, and the screen points are worked out
 * from those numbers. Mouse input is injected first and then pumped; the bar turns it into
 * WM_VSCROLL messages, which Scroller logs in scrolls and thumbMoves. Scroller sets no new
 * position itself, so a drag changes the position only while the button is held.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/desktop.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace {

std::vector<WORD> scrolls;
std::vector<std::pair<WORD, WORD>> thumbMoves;
// Runs while SB_THUMBTRACK is being handled, which lets a test look at the screen in the middle of
// a drag.
std::function<void()> onThumbTrack;

LRESULT CALLBACK Scroller(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VSCROLL) scrolls.push_back(LOWORD(wParam));
  if (message == WM_VSCROLL && (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION)) {
    thumbMoves.emplace_back(LOWORD(wParam), HIWORD(wParam));
    if (LOWORD(wParam) == SB_THUMBTRACK && onThumbTrack) onThumbTrack();
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class WindowScrollBar : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Scroller;
    windowClass.lpszClassName = "Scroller";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void SetUp() override {
    window = CreateWindowExA(0, "Scroller", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, nullptr, nullptr, nullptr,
                             nullptr);
    scrolls.clear();
    thumbMoves.clear();
  }
  void TearDown() override { DestroyWindow(window); }
  HWND window;
};

TEST_F(WindowScrollBar, BarsComeAndGoWithTheirRangeAndKeepThePositionInside) {
  // The highest position is nMax - nPage + 1 = 99 - 20 + 1 = 80, so the requested 500 is cut to
  // 80.
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 500, 0};
  EXPECT_EQ(SetScrollInfo(window, SB_VERT, &info, TRUE), 80);
  EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL, 0);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
  SCROLLINFO read{sizeof(read), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &read));
  EXPECT_EQ(read.nMax, 99);
  EXPECT_EQ(read.nPage, 20u);
  // Returns the position from before the call, 80; the new one is raised from -5 to 0.
  EXPECT_EQ(SetScrollPos(window, SB_VERT, -5, TRUE), 80);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 0);

  // A page covering the whole range takes the bar away, unless asked to keep it.
  SCROLLINFO whole{sizeof(whole), SIF_PAGE, 0, 0, 100, 0, 0};
  SetScrollInfo(window, SB_VERT, &whole, TRUE);
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL, 0);
  // With this flag the bar stays although a page of 100 covers all of 0 to 99.
  whole.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(window, SB_VERT, &whole, TRUE);
  EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL, 0);
  ShowScrollBar(window, SB_BOTH, FALSE);
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 200);
  SCROLLINFO wrongSize{8, SIF_POS, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GetScrollInfo(window, SB_VERT, &wrongSize));
}

TEST_F(WindowScrollBar, ARedrawnBarShowsAtOnceAndLeavesTheClientValid) {
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 0, 0};
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  // Clears what is left over, so that an update region found at the end could only come from
  // SetScrollPos.
  ValidateRect(window, nullptr);
  // The thumb's dark last row: 48 below the bar's top at 0, 115 at 40.
  HDC screen = GetDC(nullptr);
  // No messages are pumped before the pixel is read, so the bar has to be redrawn within this
  // call.
  SetScrollPos(window, SB_VERT, 40, TRUE);
  EXPECT_EQ(GetPixel(screen, 100 + 200 - 8, 100 + 115), GetSysColor(COLOR_3DDKSHADOW));
  ReleaseDC(nullptr, screen);
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
}

TEST_F(WindowScrollBar, PressesOnTheBarAskTheWindowToScroll) {
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 0, 0};
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  int x = 100 + 200 - 8;
  struct Case {
    int y;
    WORD code;
  };
  // The thumb sits at the top under position 0; the arrows are 16 pixels.
  const Case cases[] = {{100 + 5, SB_LINEUP}, {100 + 195, SB_LINEDOWN}, {100 + 150, SB_PAGEDOWN}};
  DWORD time = 5000000;
  for (const Case& c : cases) {
    scrolls.clear();
    InjectMouseMove(x, c.y, time);
    InjectMouseButton(MouseButton::Left, true, time);
    // The release is queued before the pump, so the tracking that the press starts finds its end
    // and SB_ENDSCROLL follows.
    InjectMouseButton(MouseButton::Left, false, time);
    time += 2000;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ(scrolls, (std::vector<WORD>{c.code, SB_ENDSCROLL})) << c.y;
  }
}

TEST_F(WindowScrollBar, TheBoxBetweenTwoBarsSizesASizableWindow) {
  struct Case {
    DWORD frame;
    int grows;
  };
  for (const Case& c : {Case{WS_THICKFRAME, 30}, Case{0, 0}}) {
    HWND sizable = CreateWindowExA(0, "Scroller", "", WS_POPUP | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | c.frame, 300,
                                   300, 200, 150, nullptr, nullptr, nullptr, nullptr);
    RECT client;
    GetClientRect(sizable, &client);
    POINT corner{client.right + 4, client.bottom + 4};
    ClientToScreen(sizable, &corner);
    // The box answers HTSIZE with or without a sizing frame, but the drag of 30 pixels enlarges
    // only the window that has WS_THICKFRAME.
    ASSERT_EQ(SendMessageA(sizable, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTSIZE);
    RECT before;
    GetWindowRect(sizable, &before);
    InjectMouseMove(corner.x, corner.y, 9000000);
    InjectMouseButton(MouseButton::Left, true, 9000000);
    InjectMouseMove(corner.x + 30, corner.y + 30, 9000000);
    InjectMouseButton(MouseButton::Left, false, 9000000);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    RECT after;
    GetWindowRect(sizable, &after);
    EXPECT_EQ(after.right - before.right, c.grows);
    EXPECT_EQ(after.bottom - before.bottom, c.grows);
    DestroyWindow(sizable);
  }
}

TEST_F(WindowScrollBar, TheThumbFollowsTheMouseUntilReleased) {
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 0, 0};
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  // 168 pixels between the arrows, a thumb of 33 for a page of 20 in 100:
  // 135 pixels of travel for the positions 0 to 80.
  struct Case {
    const char* what;
    std::vector<int> movesBelowGrab;  // pixels down from where the thumb was held
    std::vector<std::pair<WORD, WORD>> expected;
  };
  // A move becomes the position move * 80 / 135, rounded: 67 gives 39.7 and so 40, while 1 gives
  // 0.6 and 2 gives 1.2, both 1. A move of 170 stops at 80. One of -50 stays at 0, which sends no
  // SB_THUMBTRACK because the position hasn't changed.
  const Case cases[] = {
      {"half way and on to the end",
       {67, 170},  // the second one is down on the lower arrow
       {{SB_THUMBTRACK, 40}, {SB_THUMBTRACK, 80}, {SB_THUMBPOSITION, 80}}},
      {"above the start stays at the start", {-50}, {{SB_THUMBPOSITION, 0}}},
      {"small moves inside one position send it once", {1, 2}, {{SB_THUMBTRACK, 1}, {SB_THUMBPOSITION, 1}}},
  };
  int x = 100 + 200 - 8;
  // The bar's top at 100, a 16-pixel arrow, then 5 pixels into the thumb.
  int grabbed = 100 + 16 + 5;
  DWORD time = 6000000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetScrollPos(window, SB_VERT, 0, TRUE);
    scrolls.clear();
    thumbMoves.clear();
    InjectMouseMove(x, grabbed, time);
    InjectMouseButton(MouseButton::Left, true, time);
    for (int move : c.movesBelowGrab) InjectMouseMove(x, grabbed + move, time);
    InjectMouseButton(MouseButton::Left, false, time);
    time += 2000;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ(thumbMoves, c.expected);
    ASSERT_FALSE(scrolls.empty());
    EXPECT_EQ(scrolls.back(), SB_ENDSCROLL);
    SCROLLINFO track{sizeof(track), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(window, SB_VERT, &track);
    // The last dragged position can still be read after the release, although the window never set
    // it as its scroll position.
    EXPECT_EQ(track.nTrackPos, c.expected.back().second);
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(WindowScrollBar, TheHeldThumbIsDrawnWhereTheMouseTakesIt) {
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 0, 0};
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  // The thumb is 33 pixels long; its last row is the dark edge. At 0 it
  // ends 48 below the bar's top, at 40 it ends 115 below.
  auto pixel = [](int y) {
    HDC screen = GetDC(nullptr);
    COLORREF color = GetPixel(screen, 100 + 200 - 8, 100 + y);
    ReleaseDC(nullptr, screen);
    return color;
  };
  COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
  // The rows follow from the geometry: 16 + 33 - 1 = 48 at position 0. Position 40 lies 40 * 135 /
  // 80 = 67 whole pixels further down, which gives 115 and is also the length of the drag below.
  ASSERT_EQ(pixel(48), dark);
  COLORREF oldEnd = 0;
  COLORREF newEnd = 0;
  onThumbTrack = [&] {
    oldEnd = pixel(48);
    newEnd = pixel(115);
  };
  int x = 100 + 200 - 8;
  InjectMouseMove(x, 100 + 21, 8000000);
  InjectMouseButton(MouseButton::Left, true, 8000000);
  InjectMouseMove(x, 100 + 21 + 67, 8000000);
  InjectMouseButton(MouseButton::Left, false, 8000000);
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  // The lambda holds references to this test's locals, so it must not outlive them.
  onThumbTrack = nullptr;
  EXPECT_NE(oldEnd, dark);
  EXPECT_EQ(newEnd, dark);
  // Let go, the thumb shows the position again, which nobody moved.
  EXPECT_EQ(pixel(48), dark);
}

}  // namespace
