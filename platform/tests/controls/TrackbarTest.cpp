#include "platform/tests/helpers/BarTestParent.h"

namespace {

// The bar's offset inside the parent. Adding it turns a point in the bar's client area into a
// point in the parent, so moving the bar needs no change in the tests.
constexpr int kLeft = 20;
constexpr int kTop = 20;

class Trackbar : public BarTest {
 protected:
  // The minimum is never set and stays at the control's default of 0. Pump runs before Forget so
  // that messages queued by the setup are handled first and do not count in the test.
  HWND Make(DWORD style = TBS_NOTICKS, int width = 220, int height = 30) {
    HWND bar = CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | style, kLeft, kTop, width, height,
                               parent, HMENU(5u), nullptr, nullptr);
    SendMessageA(bar, TBM_SETRANGEMAX, FALSE, 100);
    SendMessageA(bar, TBM_SETPAGESIZE, 0, 10);
    SendMessageA(bar, TBM_SETLINESIZE, 0, 2);
    SendMessageA(bar, TBM_SETPOS, TRUE, 50);
    Pump();
    Forget();
    return bar;
  }
  // The rectangle is in the bar's own client coordinates and holds only for the current position;
  // ask again after the thumb has moved.
  static RECT Thumb(HWND bar) {
    RECT rect{};
    SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  // Leaves the button down, so the caller must release it to end the click or drag.
  static void PressAt(int x, int y) {
    MoveTo(kLeft + x, kTop + y);
    InjectMouseButton(MouseButton::Left, true);
    Pump();
  }
  static POINT ThumbCentre(HWND bar) {
    RECT thumb = Thumb(bar);
    return POINT{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  }
};

TEST_F(Trackbar, RangeAndPositionMessages) {
  HWND bar = Make();
  struct Case {
    UINT message;
    LPARAM value;
    int minimum;
    int maximum;
    int position;
  };
  // The cases run on one bar and each starts from the state the last one left. Raising the minimum
  // to 20 lifts the position from 0 to 20, and a maximum of 10 below that minimum ends up as 20.
  // For TBM_SETRANGE the minimum is the low word: -10 travels as 0xFFF6 and must be read back as
  // signed.
  const Case cases[] = {
      {TBM_SETPOS, 150, 0, 100, 100},
      {TBM_SETPOS, -5, 0, 100, 0},
      {TBM_SETRANGEMIN, 20, 20, 100, 20},
      {TBM_SETRANGEMAX, 10, 20, 20, 20},
      {TBM_SETRANGE, MAKELPARAM(static_cast<WORD>(-10), 40), -10, 40, 20},
      {TBM_SETRANGEMAX, 30, -10, 30, 20},
      {TBM_SETPOS, 35, -10, 30, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SendMessageA(bar, c.message, TRUE, c.value);
    EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMIN, 0, 0), c.minimum);
    EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMAX, 0, 0), c.maximum);
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), c.position);
  }
  // Both setters return the value they replace, which here is the one Make chose.
  EXPECT_EQ(SendMessageA(bar, TBM_SETPAGESIZE, 0, 25), 10);
  EXPECT_EQ(SendMessageA(bar, TBM_GETPAGESIZE, 0, 0), 25);
  EXPECT_EQ(SendMessageA(bar, TBM_SETLINESIZE, 0, 3), 2);
  EXPECT_EQ(SendMessageA(bar, TBM_GETLINESIZE, 0, 0), 3);
  // Setting from the program tells the parent nothing.
  EXPECT_TRUE(scrolls.empty());
}

TEST_F(Trackbar, KeysStepAndEndTheirTrack) {
  HWND bar = Make();
  SetFocus(bar);
  struct Case {
    UINT key;
    WORD code;
    int position;
  };
  // Positions carry over from row to row, starting at 50: 52, 54, 52, 50, then a page to 60 and
  // back. At 100 and at 0 a further step leaves the position alone but is still reported with its
  // own code.
  const Case cases[] = {
      {VK_RIGHT, TB_LINEDOWN, 52}, {VK_DOWN, TB_LINEDOWN, 54}, {VK_LEFT, TB_LINEUP, 52}, {VK_UP, TB_LINEUP, 50},
      {VK_NEXT, TB_PAGEDOWN, 60},  {VK_PRIOR, TB_PAGEUP, 50},  {VK_END, TB_BOTTOM, 100}, {VK_NEXT, TB_PAGEDOWN, 100},
      {VK_HOME, TB_TOP, 0},        {VK_LEFT, TB_LINEUP, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    scrolls.clear();
    InjectKey(c.key, true);
    InjectKey(c.key, false);
    Pump();
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), c.position);
    // Key down gives the step code and key up gives TB_ENDTRACK. The position field is 0 because
    // only the thumb codes carry a position.
    EXPECT_EQ(scrolls, (std::vector<Scroll>{{WM_HSCROLL, c.code, 0, bar}, {WM_HSCROLL, TB_ENDTRACK, 0, bar}}));
  }
}

TEST_F(Trackbar, DraggingTheThumbTracksThenSettles) {
  HWND bar = Make();
  POINT centre = ThumbCentre(bar);
  PressAt(centre.x, centre.y);
  RECT channel{};
  SendMessageA(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  // A quarter of the thumb's travel is a quarter of the range.
  int travel = channel.right - channel.left - (Thumb(bar).right - Thumb(bar).left);
  // The thumb can travel the channel's length less its own. If that were 200 pixels, this move
  // would be 50 pixels, or 25 units, taking the position from 50 to 75.
  MoveTo(kLeft + centre.x + travel / 4, kTop + centre.y);
  // Read while the button is still down, so the position has to follow the thumb during the drag
  // and not only on release.
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 75);
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  // The exact list also shows that pressing the thumb without moving it sends nothing: the first
  // message is the track to 75.
  EXPECT_EQ(scrolls, (std::vector<Scroll>{{WM_HSCROLL, TB_THUMBTRACK, 75, bar},
                                          {WM_HSCROLL, TB_THUMBPOSITION, 75, bar},
                                          {WM_HSCROLL, TB_ENDTRACK, 0, bar}}));
  EXPECT_EQ(CodesFrom(bar), (std::vector<UINT>{NM_RELEASEDCAPTURE}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Trackbar, AClickBesideTheThumbMovesAPage) {
  HWND bar = Make();
  // Measured once, at position 50, and used for all three clicks. A page is a tenth of a travel
  // shorter than 220 pixels, so the thumb shifts by less than 22 and a point 40 pixels left of its
  // old edge stays on its left side.
  RECT thumb = Thumb(bar);
  PressAt(thumb.right + 20, 10);
  InjectMouseButton(MouseButton::Left, false);
  PressAt(thumb.left - 40, 10);
  InjectMouseButton(MouseButton::Left, false);
  PressAt(thumb.left - 40, 10);
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  // One page up the range and two back: 50, 60, 50, 40.
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 40);
  EXPECT_EQ(scrolls, (std::vector<Scroll>{{WM_HSCROLL, TB_PAGEDOWN, 0, bar},
                                          {WM_HSCROLL, TB_ENDTRACK, 0, bar},
                                          {WM_HSCROLL, TB_PAGEUP, 0, bar},
                                          {WM_HSCROLL, TB_ENDTRACK, 0, bar},
                                          {WM_HSCROLL, TB_PAGEUP, 0, bar},
                                          {WM_HSCROLL, TB_ENDTRACK, 0, bar}}));
  EXPECT_EQ(CodesFrom(bar), (std::vector<UINT>(3, NM_RELEASEDCAPTURE)));
}

TEST_F(Trackbar, EscapeCancelsADragBackToWhereItStarted) {
  HWND bar = Make();
  POINT centre = ThumbCentre(bar);
  PressAt(centre.x, centre.y);
  MoveTo(kLeft + centre.x + 40, kTop + centre.y);
  // Without this check the later return to 50 would also pass if the drag had never moved the
  // thumb.
  ASSERT_GT(SendMessageA(bar, TBM_GETPOS, 0, 0), 50);
  InjectKey(VK_ESCAPE, true);
  InjectKey(VK_ESCAPE, false);
  Pump();
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 50);
  EXPECT_EQ(GetCapture(), nullptr);
  // Guards the `size() - 2` below, which would wrap to a huge index on a shorter list. Only the
  // last two messages are compared, since the number of track messages before them does not matter
  // here.
  ASSERT_GE(scrolls.size(), 2u);
  EXPECT_EQ(scrolls[scrolls.size() - 2], (Scroll{WM_HSCROLL, TB_THUMBPOSITION, 50, bar}));
  EXPECT_EQ(scrolls.back(), (Scroll{WM_HSCROLL, TB_ENDTRACK, 0, bar}));
  // A cancelled drag does not count as a release.
  EXPECT_TRUE(CodesFrom(bar).empty());
  // The button is still held after the cancel. Letting it go must not produce the release
  // notification late.
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  EXPECT_TRUE(CodesFrom(bar).empty());
}

TEST_F(Trackbar, LosingTheMouseToAnotherWindowCancelsADrag) {
  HWND bar = Make();
  POINT centre = ThumbCentre(bar);
  PressAt(centre.x, centre.y);
  MoveTo(kLeft + centre.x + 40, kTop + centre.y);
  // Taking the capture notifies the bar at once through WM_CAPTURECHANGED, so the position is back
  // at 50 before any message is pumped.
  SetCapture(parent);
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 50);
  EXPECT_EQ(scrolls.back(), (Scroll{WM_HSCROLL, TB_ENDTRACK, 0, bar}));
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  // Gives up the capture this test took for the parent, so it does not outlast the test.
  ReleaseCapture();
  EXPECT_TRUE(CodesFrom(bar).empty());
  EXPECT_EQ(scrolls.back(), (Scroll{WM_HSCROLL, TB_ENDTRACK, 0, bar}));
}

TEST_F(Trackbar, AVerticalTrackbarScrollsVertically) {
  HWND bar = Make(TBS_VERT | TBS_NOTICKS, 30, 220);
  RECT thumb = Thumb(bar);
  EXPECT_GT(thumb.bottom - thumb.top, 0);
  // A vertical thumb is thin along the track and wide across it, which tells it apart from a
  // horizontal thumb in a tall window.
  EXPECT_LT(thumb.bottom - thumb.top, thumb.right - thumb.left);
  // Positions grow downwards, so a click below the thumb is a page down, from 50 to 60, and is
  // reported as WM_VSCROLL.
  PressAt(10, thumb.bottom + 20);
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 60);
  EXPECT_EQ(scrolls, (std::vector<Scroll>{{WM_VSCROLL, TB_PAGEDOWN, 0, bar}, {WM_VSCROLL, TB_ENDTRACK, 0, bar}}));
}

TEST_F(Trackbar, TheParentMayDrawParts) {
  struct Asked {
    DWORD stage;
    DWORD_PTR part;
    bool operator==(const Asked&) const = default;
  };
  std::vector<Asked> asked;
  // The answer to CDDS_PREPAINT decides whether the bar asks about its parts at all. The lambda
  // refers to the local `asked`, and each bar is destroyed inside the loop while that vector still
  // exists.
  customDraw = [&](NMCUSTOMDRAW& draw) -> LRESULT {
    asked.push_back({draw.dwDrawStage, draw.dwItemSpec});
    if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    return draw.dwItemSpec == TBCD_THUMB ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
  };
  for (DWORD style : {DWORD{TBS_NOTICKS}, DWORD{TBS_AUTOTICKS}}) {
    SCOPED_TRACE(style);
    asked.clear();
    HWND bar = Make(style);
    UpdateWindow(bar);
    // Parts are asked for in drawing order, with ticks first and only when the style has them,
    // then the channel, then the thumb on top.
    std::vector<Asked> expected{{CDDS_PREPAINT, 0}};
    if (style == TBS_AUTOTICKS) expected.push_back({CDDS_ITEMPREPAINT, TBCD_TICS});
    expected.push_back({CDDS_ITEMPREPAINT, TBCD_CHANNEL});
    expected.push_back({CDDS_ITEMPREPAINT, TBCD_THUMB});
    // Further paints may add entries, so only the first round is compared. The size is checked
    // first because `resize` would pad a short list with zero entries.
    ASSERT_GE(asked.size(), expected.size());
    asked.resize(expected.size());
    EXPECT_EQ(asked, expected);
    // The thumb was left to the parent, which drew nothing.
    POINT centre = ThumbCentre(bar);
    // With the thumb skipped, plain COLOR_3DFACE shows six pixels above its centre, though the
    // channel is still drawn by default.
    EXPECT_EQ(ScreenPixel(kOrigin + kLeft + centre.x, kOrigin + kTop + centre.y - 6), GetSysColor(COLOR_3DFACE));
    DestroyWindow(bar);
  }
}

TEST_F(Trackbar, TheWholeIntegerRangeWorks) {
  HWND bar = Make(TBS_AUTOTICKS);
  // The span from INT32_MIN to INT32_MAX is 4294967295, too large for a signed 32-bit difference,
  // so mapping positions to pixels needs wider arithmetic. TBS_AUTOTICKS puts the tick layout
  // through the same span.
  SendMessageA(bar, TBM_SETRANGEMIN, FALSE, INT32_MIN);
  SendMessageA(bar, TBM_SETRANGEMAX, TRUE, INT32_MAX);
  SendMessageA(bar, TBM_SETPOS, TRUE, INT32_MAX);
  Pump();
  SetFocus(bar);
  // A line step from INT32_MAX must stop there; plain 32-bit addition would overflow.
  InjectKey(VK_RIGHT, true);
  InjectKey(VK_RIGHT, false);
  Pump();
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), INT32_MAX);
  RECT thumb = Thumb(bar);
  RECT client;
  GetClientRect(bar, &client);
  // A thumb placed with an overflowed span would land outside the client area or in its left half.
  EXPECT_LE(thumb.right, client.right);
  EXPECT_GT(thumb.left, client.right / 2);
}

}  // namespace
