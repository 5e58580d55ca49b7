/*
 * Checks scroll positions first as plain arithmetic on a ScrollBarState, then through a real
 * window with scroll bars drawn by Windows. In the window tests a scroll message reaches
 * ScrollCtl, which updates both the state and the visible bar, and ScrolledWindow records the
 * notice that follows. The last test drags the thumb with injected mouse input.
 */
#include "framework/controls/scrolling/ScrollBarState.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/controls/scrolling/ScrollCtl.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/tests/helpers/MenuTestInput.h"

namespace {

TEST(ScrollBarStateTest, PositionsClampToTheLastFullPageAndSnapToTheUnit) {
  ScrollBarState state{0, 100, 10, 1, 10, 5, 0};
  // The maximum itself counts as a position, so the last full page of 10 starts at 100 - 10 + 1 =
  // 91.
  EXPECT_EQ(state.LastPosition(), 91);
  struct Case {
    int32_t asked, settled;
  } cases[] = {{93, 91}, {3, 0}, {47, 45}, {91, 91}, {90, 90}, {89, 85}, {500, 91}, {-7, 0}, {5, 5}};
  for (const Case& c : cases) {
    // Snapping rounds down to the unit, so 47 settles at 45 and 89 at 85. The last position is
    // exempt: 91 is no multiple of 5 but stays, as the end of the range could not be reached
    // otherwise.
    state.SetPos(c.asked, FALSE);
    EXPECT_EQ(state.GetPos(), c.settled) << c.asked;
  }
  // Without a unit nothing snaps.
  ScrollBarState free{0, 100, 10, 1, 10, 0, 0};
  free.SetPos(47, FALSE);
  EXPECT_EQ(free.GetPos(), 47);
  // A range shorter than a page keeps the minimum.
  ScrollBarState shortRange{10, 15, 30, 1, 10, 5, 0};
  // The last position would be 15 - 30 + 1 = -14, below the minimum of 10, so the minimum wins.
  shortRange.SetPos(14, FALSE);
  EXPECT_EQ(shortRange.GetPos(), 10);
}

// A scrolling window that records its scroll notices.
class ScrolledWindow : public ScrollCtl {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == MsgContentScrolled) {
      bars.push_back(static_cast<int>(wParam));
      return 0;
    }
    return ScrollCtl::WindowProc(window, message, wParam, lParam);
  }
  std::vector<int> bars;
};

class ScrollCtlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(window.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 100, 100, 300,
                            200, HWND(), nullptr, 0),
              0u);
  }
  void TearDown() override {
    // A drag test that stops early could leave the button held down for the next test.
    Button(MouseButton::Left, false);
    window.Destroy();
  }
  // Asks Windows for the position of its own bar, so that a test can compare it with the one in
  // the ScrollBarState.
  int BarPos(int bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    GetScrollInfo(window.GetHandle(), bar, &info);
    return info.nPos;
  }

  TestApplication app;
  ScrolledWindow window;
};

TEST_F(ScrollCtlTest, ScrollCodesMoveWithinTheRangeAndScrollTheContentByTheMove) {
  ScrollBarState& bar = window.Vertical();
  bar.SetRange(0, 100, 10, 5, 30, 1, TRUE);
  struct Case {
    WORD code;
    int32_t position;
    size_t notices;
  } cases[] = {{SB_LINEDOWN, 5, 1},  {SB_PAGEDOWN, 35, 2}, {SB_BOTTOM, 91, 3}, {SB_LINEDOWN, 91, 3},
               {SB_PAGEDOWN, 91, 3}, {SB_LINEUP, 86, 4},   {SB_TOP, 0, 5},     {SB_LINEUP, 0, 5}};
  for (const Case& c : cases) {
    // A notice follows only a real move: SB_LINEDOWN at 91 and SB_LINEUP at 0 leave the count as
    // it was. The steps are 5 for a line and 30 for a page, so 0 goes to 5 and then 35.
    SendMessageA(window.GetHandle(), WM_VSCROLL, c.code, 0);
    EXPECT_EQ(bar.GetPos(), c.position) << c.code;
    EXPECT_EQ(BarPos(SB_VERT), c.position) << c.code;
    EXPECT_EQ(window.bars.size(), c.notices) << c.code;
  }
  EXPECT_EQ(window.bars.back(), SB_VERT);
  window.Horizontal().SetRange(0, 50, 10, 1, 10, 1, TRUE);
  SendMessageA(window.GetHandle(), WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(window.Horizontal().GetPos(), 1);
  EXPECT_EQ(window.bars.back(), SB_HORZ);
}

TEST_F(ScrollCtlTest, AThumbDraggedToTheEndOfALongRangeReachesTheLastPosition) {
  ScrollBarState& bar = window.Vertical();
  bar.SetRange(0, 100000, 10, 1, 10, 1, TRUE);
  RECT frame{};
  GetWindowRect(window.GetHandle(), &frame);
  RECT client{};
  GetClientRect(window.GetHandle(), &client);
  // The vertical bar begins just right of the client area. Half its width in, and one arrow button
  // plus 2 pixels down, the pointer is on the thumb, because the position is still 0.
  POINT corner{client.right, 0};
  ClientToScreen(window.GetHandle(), &corner);
  const int x = corner.x + GetSystemMetrics(SM_CXVSCROLL) / 2;
  const int thumbY = corner.y + GetSystemMetrics(SM_CYVSCROLL) + 2;
  InjectMouseMove(x, thumbY);
  PumpMessages();
  // The bar follows the thumb in a loop of its own, fed from inside it.
  whileOpen = [&] {
    for (int y = thumbY; y <= frame.bottom + 40; y += 10) InjectMouseMove(x, y);
    InjectMouseButton(MouseButton::Left, false);
  };
  StartWhileOpen();
  Button(MouseButton::Left, true);
  // 99,991 does not fit the 16 bits of the message's position.
  EXPECT_EQ(bar.GetPos(), 99991);
  EXPECT_EQ(BarPos(SB_VERT), 99991);
}

}  // namespace
