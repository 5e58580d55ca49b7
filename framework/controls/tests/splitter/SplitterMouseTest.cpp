/*
 * Drives a splitter with real mouse and keyboard input and checks when a press becomes a drag, how
 * a drag is cancelled and what the pointer looks like. SplitWindow passes its messages to
 * SplitterMouse, which updates the Splitter, and records the drag notices that come back. A press
 * on the bar only arms the drag; the start notice comes once the pointer has moved far enough, and
 * the end notice on release.
 */
#include "framework/controls/splitter/SplitterMouse.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/controls/tests/helpers/TestApplication.h"
#include "framework/core/windows/Window.h"

namespace {

// A window split side by side at x = 100 whose splitter takes the mouse.
class SplitWindow : public Window {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == MsgSplitterDragStart || message == MsgSplitterDragEnd) {
      notices.push_back(message);
      return 0;
    }
    LRESULT result = 0;
    // The mouse handler sees each message first, apart from the notices above; only what it
    // declines goes on to the base window.
    if (mouse.OnMessage(window, message, wParam, lParam, &result)) {
      return result;
    }
    return Window::WindowProc(window, message, wParam, lParam);
  }
  // Has to stay above mouse, because members are initialised in the order of their declaration and
  // mouse is built from this one.
  Splitter splitter{100, Splitter::kVertical | Splitter::kPressMustMove};
  SplitterMouse mouse{splitter};
  std::vector<UINT> notices;
};

class SplitterMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(window.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 100, 100, 300, 200, HWND(), nullptr, 0),
              0u);
    for (HWND* pane : {&left, &right}) {
      *pane = CreateWindowExA(0, "Pavix.NoRedrawVH", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window.GetHandle(),
                              HMENU(), GetModuleHandleA(nullptr), nullptr);
    }
    window.splitter.SetPanes(left, right);
    // The panes are created at a token 10 by 10 pixels; this call gives them their real sizes.
    window.splitter.Layout(window.GetHandle());
  }
  void TearDown() override {
    Button(MouseButton::Left, false);
    window.Destroy();
  }
  int Position() { return window.splitter.GetPos(window.GetHandle()); }
  // Puts the pointer on the bar at x = 100 and presses there; callers then move relative to (100,
  // 50).
  void Press() {
    MoveTo(window.GetHandle(), 100, 50);
    Button(MouseButton::Left, true);
  }

  TestApplication app;
  SplitWindow window;
  HWND left{}, right{};
};

TEST_F(SplitterMouseTest, ThePressMustLeaveTheThresholdBeforeTheBarMoves) {
  struct Case {
    int dx, dy;
    bool drags;
    int position;
  } cases[] = {{1, 0, false, 100},  {0, 1, false, 100}, {-1, 0, false, 100}, {0, -1, false, 100},
               {-2, 0, false, 100}, {0, -2, false, 100}, {1, 1, false, 100}, {-2, -2, false, 100},
               {2, 0, true, 102},   {0, 2, true, 100},   {-3, 0, true, 97}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    window.notices.clear();
    Press();
    // Offsets from -2 to 1 on either axis stay inside the threshold, so 2 starts a drag and -2
    // does not. Moving by (0, 2) also starts one, but the position stays 100 because only x moves
    // this bar.
    MoveTo(window.GetHandle(), 100 + c.dx, 50 + c.dy);
    EXPECT_EQ(window.notices, c.drags ? std::vector<UINT>{MsgSplitterDragStart} : std::vector<UINT>{});
    EXPECT_EQ(Position(), c.position);
    Button(MouseButton::Left, false);
    // Releasing adds the end notice only if a drag had started.
    EXPECT_EQ(window.notices.size(), c.drags ? 2u : 0u);
    EXPECT_EQ(window.splitter.mouseState, 0);
    // Puts the bar back under the point that Press uses, since the dragging cases leave it at 102
    // or 97.
    window.splitter.SetPos(window.GetHandle(), 100, true);
  }
}

TEST_F(SplitterMouseTest, EscapeAndAStolenCaptureRestoreThePositionBeforeTheDrag) {
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape);
    window.notices.clear();
    Press();
    MoveTo(window.GetHandle(), 150, 50);
    EXPECT_EQ(Position(), 150);
    RECT pane{};
    GetWindowRect(left, &pane);
    // The left pane ends 2 pixels short of the position: 148 at 150, and 98 once the bar is back
    // at 100.
    EXPECT_EQ(pane.right - pane.left, 148);
    if (escape) {
      Key(VK_ESCAPE, true);
      Key(VK_ESCAPE, false);
    } else {
      // Giving the capture to another window takes it from the splitter's window, which must then
      // cancel as it does for Escape.
      SetCapture(left);
      PumpMessages();
    }
    EXPECT_EQ(Position(), 100);
    EXPECT_EQ(window.splitter.mouseState, 0);
    GetWindowRect(left, &pane);
    EXPECT_EQ(pane.right - pane.left, 98);
    Button(MouseButton::Left, false);
    ReleaseCapture();
    // With the drag cancelled, a later move must not shift the bar again.
    MoveTo(window.GetHandle(), 170, 50);
    EXPECT_EQ(Position(), 100);
    // A cancelled drag sends no end notice, so a receiver cannot count on one following each
    // start.
    EXPECT_EQ(window.notices, std::vector<UINT>{MsgSplitterDragStart});
  }
}

TEST_F(SplitterMouseTest, OverTheBarTheCursorIsTheModulesBarCursor) {
  const HCURSOR barCursor = SplitterMouse::BarCursor(true);
  ASSERT_TRUE(barCursor);
  EXPECT_TRUE(SplitterMouse::BarCursor(false));
  MoveTo(window.GetHandle(), 100, 50);
  EXPECT_TRUE(window.splitter.hover);
  EXPECT_EQ(GetCursor(), barCursor);
  // Far from the bar and over the right pane, where the hover flag has to clear again.
  MoveTo(window.GetHandle(), 250, 50);
  EXPECT_FALSE(window.splitter.hover);
}

TEST_F(SplitterMouseTest, APressOffTheBarCapturesNothing) {
  MoveTo(window.GetHandle(), 30, 50);
  Button(MouseButton::Left, true);
  EXPECT_NE(GetCapture(), window.GetHandle());
  EXPECT_EQ(window.splitter.mouseState, 0);
}

}  // namespace
