/*
 * Checks the scroll bar as a control of its own: its range, the messages it sends for mouse and
 * keys, its track colour, and the size grip. A parent window made here records the scroll messages
 * in a global list and supplies the track brush. The fixture makes a new parent and vertical bar
 * for each test, then clears the record. Mouse points are given relative to the parent's client
 * area and turned into screen points. The parent does not move the bar when told, so positions
 * change only where a test sets them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/dialogs.h"

namespace {

constexpr COLORREF kTrack = RGB(0, 160, 0);

struct Scroll {
  UINT message;
  WORD code;
  WORD pos;
  HWND control;
  // Compares the control too, so a message from the wrong bar fails a test.
  bool operator==(const Scroll&) const = default;
};
// Global because the window procedure is a free function and has no fixture to reach.
std::vector<Scroll> scrolls;
HBRUSH trackBrush;

LRESULT CALLBACK ScrollParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HSCROLL || message == WM_VSCROLL) {
    // The low word of wParam is the scroll code, the high word the position, and lParam the handle
    // of the bar.
    scrolls.push_back({message, LOWORD(wParam), HIWORD(wParam), HWND{static_cast<uint32_t>(lParam)}});
    return 0;
  }
  if (message == WM_CTLCOLORSCROLLBAR && trackBrush) return static_cast<LRESULT>(trackBrush.raw());
  return DefWindowProcA(window, message, wParam, lParam);
}

class ScrollBarControl : public ::testing::Test {
 protected:
  // Runs once for the suite, because a class name can't be registered a second time while it is in
  // use.
  static void SetUpTestSuite() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ScrollParent;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = "ScrollParent";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void SetUp() override {
    // The thick frame makes the parent sizable for the grip test. It also shifts the client area
    // from kOrigin, so the origin is asked for below.
    parent = CreateWindowExA(0, "ScrollParent", "", WS_POPUP | WS_THICKFRAME | WS_VISIBLE, kOrigin, kOrigin, 300, 250,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent);
    GetClientRect(parent, &client);
    POINT corner{0, 0};
    ClientToScreen(parent, &corner);
    origin = corner;
    vertical = Make(SBS_VERT, 0, 0, 20, 200);
    // The range 0 to 99 with a page of 20 makes 99 - 20 + 1 = 80 the highest position.
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 0, 0};
    SetScrollInfo(vertical, SB_CTL, &info, TRUE);
    Pump();
    scrolls.clear();
  }
  void TearDown() override {
    // Lets the button go even if a test stopped early while holding it, so the next one starts
    // with it up.
    InjectMouseButton(MouseButton::Left, false);
    DestroyWindow(parent);
    Pump();
    trackBrush = nullptr;
  }
  HWND Make(DWORD style, int x, int y, int width, int height) {
    return CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent, HMENU{9u},
                           nullptr, nullptr);
  }
  void MoveTo(int x, int y) { InjectMouseMove(origin.x + x, origin.y + y); }
  // Leaves the button down, so a test can drag or let time pass before Release.
  void Press(int x, int y) {
    MoveTo(x, y);
    InjectMouseButton(MouseButton::Left, true);
    Pump();
  }
  void Release() {
    InjectMouseButton(MouseButton::Left, false);
    Pump();
  }
  HWND parent;
  HWND vertical;
  RECT client;
  POINT origin;
};

TEST_F(ScrollBarControl, KeepsItsOwnRangeAndPositionAndStaysShown) {
  // Answers the previous position, 0; the request for 500 is cut to 80.
  EXPECT_EQ(SetScrollPos(vertical, SB_CTL, 500, TRUE), 0);
  EXPECT_EQ(GetScrollPos(vertical, SB_CTL), 80);
  int low = -1;
  int high = -1;
  ASSERT_TRUE(GetScrollRange(vertical, SB_CTL, &low, &high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 99);
  // The frame bars of the control itself are untouched.
  EXPECT_EQ(GetScrollPos(vertical, SB_VERT), 0);
  // A page of 100 covers the whole range. A window's frame bar would vanish then, but the control
  // must stay in sight.
  SCROLLINFO whole{sizeof(whole), SIF_PAGE, 0, 0, 100, 0, 0};
  SetScrollInfo(vertical, SB_CTL, &whole, TRUE);
  EXPECT_TRUE(IsWindowVisible(vertical));
  EXPECT_EQ(GetWindowLongA(vertical, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
  ShowScrollBar(vertical, SB_CTL, FALSE);
  EXPECT_FALSE(IsWindowVisible(vertical));
  // A size that matches no known form of the structure makes both calls refuse it.
  SCROLLINFO wrongSize{8, SIF_POS, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GetScrollInfo(vertical, SB_CTL, &wrongSize));
  EXPECT_EQ(SetScrollInfo(vertical, SB_CTL, &wrongSize, TRUE), 0);
}

TEST_F(ScrollBarControl, PressesTellTheParentWhatWasPressed) {
  HWND horizontal = Make(SBS_HORZ, 40, 220, 200, 20);
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE, 0, 99, 20, 0, 0};
  SetScrollInfo(horizontal, SB_CTL, &info, TRUE);
  struct Case {
    // On the 200 pixel bar, 5 hits the first arrow, 195 the last one and 150 the track behind the
    // thumb. The horizontal bar starts at x = 40, hence the sums below.
    int x;
    int y;
    Scroll first;
  };
  // The thumb sits at the start under position 0; the arrows are 16 pixels.
  const Case cases[] = {
      {10, 5, {WM_VSCROLL, SB_LINEUP, 0, vertical}},
      {10, 195, {WM_VSCROLL, SB_LINEDOWN, 0, vertical}},
      {10, 150, {WM_VSCROLL, SB_PAGEDOWN, 0, vertical}},
      {40 + 190, 230, {WM_HSCROLL, SB_LINEDOWN, 0, horizontal}},
      {40 + 150, 230, {WM_HSCROLL, SB_PAGEDOWN, 0, horizontal}},
  };
  for (const Case& c : cases) {
    scrolls.clear();
    Press(c.x, c.y);
    Release();
    Scroll end{c.first.message, SB_ENDSCROLL, 0, c.first.control};
    // Even at position 0 the line-up press is reported, as the bar leaves the decision to its
    // parent.
    EXPECT_EQ(scrolls, (std::vector<Scroll>{c.first, end})) << c.x << "," << c.y;
    InjectMouseMove(0, 0, GetTickCount() + 1000);
  }
}

TEST_F(ScrollBarControl, AHeldArrowRepeatsOnlyWhileTheMouseStaysOnIt) {
  Press(10, 195);
  // Sends the repeat by hand, so the test need not wait for a real timer.
  SendMessageA(vertical, WM_TIMER, 1, 0);
  // The bar is 20 wide, so x = 150 is off it. The button is still held, but the next timer message
  // must add nothing.
  MoveTo(150, 195);
  Pump();
  SendMessageA(vertical, WM_TIMER, 1, 0);
  Release();
  Scroll down{WM_VSCROLL, SB_LINEDOWN, 0, vertical};
  EXPECT_EQ(scrolls, (std::vector<Scroll>{down, down, {WM_VSCROLL, SB_ENDSCROLL, 0, vertical}}));
}

TEST_F(ScrollBarControl, TheThumbFollowsTheMouseAndReportsWhereItWasLetGo) {
  // 168 pixels of track, a thumb of 33 for a page of 20 in 100: 135 pixels
  // carry positions 0 to 80.
  struct Case {
    int moveBy;
    WORD pos;
  };
  // 67 pixels give 67 * 80 / 135 = 39.7, rounded to 40. Beyond the ends the position is held, so
  // 500 gives 80 and -40 gives 0.
  const Case cases[] = {{67, 40}, {135, 80}, {500, 80}, {-40, 0}};
  for (const Case& c : cases) {
    // The bar must start at 0 in each row, or the press would miss the thumb.
    SetScrollPos(vertical, SB_CTL, 0, TRUE);
    scrolls.clear();
    Press(10, 16 + 5);
    MoveTo(10, 16 + 5 + c.moveBy);
    Pump();
    SCROLLINFO read{sizeof(read), SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
    // Has to be read during the drag; the tracking position is separate from the real one, which
    // stays 0.
    GetScrollInfo(vertical, SB_CTL, &read);
    EXPECT_EQ(read.nTrackPos, c.pos);
    // The position is the parent's to set.
    EXPECT_EQ(read.nPos, 0);
    Release();
    std::vector<Scroll> expected;
    // Dragging up from 0 changes nothing, so no tracking message is sent, only the final position
    // and the end.
    if (c.pos != 0) expected.push_back({WM_VSCROLL, SB_THUMBTRACK, c.pos, vertical});
    expected.push_back({WM_VSCROLL, SB_THUMBPOSITION, c.pos, vertical});
    expected.push_back({WM_VSCROLL, SB_ENDSCROLL, 0, vertical});
    EXPECT_EQ(scrolls, expected) << c.moveBy;
    InjectMouseMove(0, 0, GetTickCount() + 1000);
  }
}

TEST_F(ScrollBarControl, KeysAskAsThePressesWould) {
  SetFocus(vertical);
  // Tells a dialog to leave the arrow keys to the bar instead of moving the focus with them.
  EXPECT_EQ(SendMessageA(vertical, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  for (UINT key : {static_cast<UINT>(VK_DOWN), static_cast<UINT>(VK_HOME)}) {
    InjectKey(key, true);
    InjectKey(key, false);
  }
  Pump();
  EXPECT_EQ(scrolls, (std::vector<Scroll>{{WM_VSCROLL, SB_LINEDOWN, 0, vertical},
                                          {WM_VSCROLL, SB_ENDSCROLL, 0, vertical},
                                          {WM_VSCROLL, SB_TOP, 0, vertical},
                                          {WM_VSCROLL, SB_ENDSCROLL, 0, vertical}}));
  // A disabled bar neither scrolls nor repeats.
  scrolls.clear();
  EnableWindow(vertical, FALSE);
  Press(10, 195);
  Release();
  EXPECT_TRUE(scrolls.empty());
}

TEST_F(ScrollBarControl, TheTrackIsPaintedWithTheParentsBrush) {
  trackBrush = CreateSolidBrush(kTrack);
  InvalidateRect(vertical, nullptr, TRUE);
  UpdateWindow(vertical);
  // y = 120 lies between the thumb, which ends near 49, and the lower arrow at 184, so it shows
  // plain track.
  EXPECT_EQ(ScreenPixel(origin.x + 10, origin.y + 120), kTrack);
  DeleteObject(trackBrush);
}

TEST_F(ScrollBarControl, ASizeGripSizesItsParentByTheCorner) {
  int size = GetSystemMetrics(SM_CXVSCROLL);
  HWND grip = Make(SBS_SIZEGRIP, client.right - size, client.bottom - size, size, size);
  UpdateWindow(grip);
  bool ridge = false;
  for (int d = 0; d < size && !ridge; ++d) {
    // Walks left along the bottom row from the corner until it meets a shadow-coloured pixel of
    // the grip's ridges.
    ridge = ScreenPixel(origin.x + client.right - 1 - d, origin.y + client.bottom - 1) == GetSysColor(COLOR_3DSHADOW);
  }
  EXPECT_TRUE(ridge);

  RECT before;
  GetWindowRect(parent, &before);
  // Grabs the middle of the grip. The offset of 30 and 20 must then appear in full as growth to
  // the right and bottom, with the left edge fixed.
  MoveTo(client.right - size / 2, client.bottom - size / 2);
  InjectMouseButton(MouseButton::Left, true);
  MoveTo(client.right - size / 2 + 30, client.bottom - size / 2 + 20);
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  RECT after;
  GetWindowRect(parent, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.right - before.right, 30);
  EXPECT_EQ(after.bottom - before.bottom, 20);
  EXPECT_TRUE(scrolls.empty());
}

}  // namespace
