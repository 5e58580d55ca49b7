/*
 * Tests the scroll bars that belong to a window's own frame: how range, page and position affect
 * the bar and the client area, and what mouse presses on the bar and on the corner box lead to.
 * Scroller records the code of each WM_VSCROLL in the global scrolls, which has to be cleared
 * before a press is checked. Injected presses are followed by draining the message queue, since
 * the results are read only after that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop.h"
#include "platform/window.h"

namespace {

std::vector<WORD> scrolls;

// Every message still goes on to DefWindowProcA, as the tests examine the default handling of bars
// and sizing.
LRESULT CALLBACK Scroller(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VSCROLL) scrolls.push_back(LOWORD(wParam));
  return DefWindowProcA(window, message, wParam, lParam);
}

class WindowScrollBar : public ::testing::Test {
 protected:
  // Runs once for all tests, since registering the same class name a second time fails.
  static void SetUpTestSuite() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Scroller;
    windowClass.lpszClassName = "Scroller";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void SetUp() override {
    // A popup without a border: until a bar appears, the client area is the full 200 by 200.
    window = CreateWindowExA(0, "Scroller", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, nullptr, nullptr, nullptr,
                             nullptr);
    scrolls.clear();
  }
  void TearDown() override { DestroyWindow(window); }
  HWND window;
};

TEST_F(WindowScrollBar, BarsComeAndGoWithTheirRangeAndKeepThePositionInside) {
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 500, 0};
  // The last position still showing a full page is 99 - 20 + 1 = 80, so the 500 asked for becomes
  // 80.
  EXPECT_EQ(SetScrollInfo(window, SB_VERT, &info, TRUE), 80);
  EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL, 0);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
  SCROLLINFO read{sizeof(read), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &read));
  EXPECT_EQ(read.nMax, 99);
  EXPECT_EQ(read.nPage, 20u);
  // The call returns the previous position, 80; the -5 is then held at the range's start, 0.
  EXPECT_EQ(SetScrollPos(window, SB_VERT, -5, TRUE), 80);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 0);

  // A page covering the whole range takes the bar away, unless asked to keep it.
  SCROLLINFO whole{sizeof(whole), SIF_PAGE, 0, 0, 100, 0, 0};
  SetScrollInfo(window, SB_VERT, &whole, TRUE);
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL, 0);
  // The mask still lacks SIF_RANGE, so the range 0 to 99 set earlier stays in force.
  whole.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(window, SB_VERT, &whole, TRUE);
  EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL, 0);
  ShowScrollBar(window, SB_BOTH, FALSE);
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 200);
  // The size field does not match the structure, and the call must refuse it.
  SCROLLINFO wrongSize{8, SIF_POS, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GetScrollInfo(window, SB_VERT, &wrongSize));
}

TEST_F(WindowScrollBar, PressesOnTheBarAskTheWindowToScroll) {
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 0, 0};
  SetScrollInfo(window, SB_VERT, &info, TRUE);
  // The window's right edge is at 300, so 292 lies 8 pixels inside it, over the bar.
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
    InjectMouseButton(MouseButton::Left, false, time);
    // Keeps successive presses too far apart in time to pair into a double click.
    time += 2000;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // The press gives one scroll code and the release adds SB_ENDSCROLL.
    EXPECT_EQ(scrolls, (std::vector<WORD>{c.code, SB_ENDSCROLL})) << c.y;
  }
}

TEST_F(WindowScrollBar, TheBoxBetweenTwoBarsSizesASizableWindow) {
  struct Case {
    DWORD frame;
    int grows;
  };
  // The box answers HTSIZE in both cases, but only the window with WS_THICKFRAME follows the drag.
  for (const Case& c : {Case{WS_THICKFRAME, 30}, Case{0, 0}}) {
    HWND sizable = CreateWindowExA(0, "Scroller", "", WS_POPUP | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | c.frame, 300,
                                   300, 200, 150, nullptr, nullptr, nullptr, nullptr);
    RECT client;
    GetClientRect(sizable, &client);
    // Beyond the client area both to the right and below, which is where the box between the bars
    // lies.
    POINT corner{client.right + 4, client.bottom + 4};
    ClientToScreen(sizable, &corner);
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
    // The drag moves the right and bottom edges by its full 30 pixels, or not at all.
    EXPECT_EQ(after.right - before.right, c.grows);
    EXPECT_EQ(after.bottom - before.bottom, c.grows);
    DestroyWindow(sizable);
  }
}

}  // namespace
