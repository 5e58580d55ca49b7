/*
 * Checks how MouseTracker turns presses, moves, Escape and a lost capture into events, drags,
 * context menus and auto-scroll steps. The test window hands its messages to HandleMessage and
 * logs the callbacks, while its public fields set what those callbacks answer. The plain tests
 * inject input and read the log once the queue is pumped. The auto-scroll tests also run the
 * application's message loop, which ends when ScrollBy posts a quit, so a test that enters the
 * loop must be sure to get a scroll step.
 */
#include "framework/controls/input/MouseTracker.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/controls/tests/helpers/TestApplication.h"
#include "framework/core/windows/Window.h"

namespace {

struct MouseEvent {
  UINT message;
  int x, y;
  // The tracker's m_cancelling copied during the call, because a test reads the log only after the
  // call is over.
  int32_t cancelling;
};

// A window that mixes in the tracker and logs what reaches OnMouse.
class TrackedWindow : public Window, public MouseTracker {
 public:
  // With 1.0f a pointer 10 pixels past the edge asks for 10 extra pixels a step, which keeps the
  // expected sums below simple.
  explicit TrackedWindow(uint32_t flags = kPressThenDrag) : MouseTracker(flags, 1.0f) {}

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT result = 0;
    // A message the tracker handles ends here with the tracker's result; the others get the
    // window's default treatment.
    if (HandleMessage(window, message, wParam, lParam, &result)) {
      return result;
    }
    return Window::WindowProc(window, message, wParam, lParam);
  }
  BOOL OnMouse(HWND, UINT message, int x, int y, uint32_t keys, int32_t) override {
    events.push_back({message, x, y, m_cancelling});
    lastKeys = keys;
    // The answer matters for a press: on 0 the tracker stays idle and takes no capture.
    return acceptPresses;
  }
  BOOL IsBusy() override { return busy; }
  void OnDragStart() override { ++dragStarts; }
  BOOL OnContextMenu(HWND, int x, int y) override {
    contextMenus.push_back(POINT{x, y});
    return 1;
  }
  BOOL WantsAutoScroll(HWND, int, int, uint32_t) override {
    ++autoScrollRequests;
    return 1;
  }
  POINT ScrollBy(HWND, int dx, int dy, uint32_t, int, int) override {
    scrolls.push_back(POINT{dx, dy});
    // Ends the message loop after stopAfter steps. A zero grant ends it at once, since
    // auto-scrolling then stops and no later step would come to post the quit.
    if (static_cast<int>(scrolls.size()) >= stopAfter || (grant.x == 0 && grant.y == 0)) {
      PostQuitMessage(0);
    }
    // The grant is returned whatever dx and dy asked for, so a test can tell the distance asked
    // for from the distance scrolled.
    return grant;
  }

  void Create() {
    ASSERT_EQ(Window::Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 100, 100, 300, 200, HWND(), nullptr,
                             0),
              0u);
  }
  bool Received(UINT message) const {
    for (const MouseEvent& event : events) {
      if (event.message == message) return true;
    }
    return false;
  }
  // These setters change the tracker's own members directly, so one window can run through several
  // configurations within a test.
  void SetPassMask(uint32_t mask) { m_busyPassMask = mask; }
  void SetChordMask(uint32_t mask) { m_chordMask = mask; }
  void SetTickInterval(DWORD interval) { m_tickInterval = interval; }
  void SetFlags(uint32_t flags) { m_flags = flags; }
  POINT Accumulated() const { return m_accumulatedScroll; }

  std::vector<MouseEvent> events;
  std::vector<POINT> contextMenus;
  std::vector<POINT> scrolls;
  uint32_t lastKeys = 0;
  BOOL acceptPresses = 1;
  BOOL busy = 0;
  int dragStarts = 0;
  int autoScrollRequests = 0;
  POINT grant{10, 0};
  int stopAfter = 3;
};

class MouseTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.Create();
    MoveTo(window.GetHandle(), 50, 50);
  }
  void TearDown() override {
    ReleaseCapture();
    window.Destroy();
  }
  HWND handle() { return window.GetHandle(); }

  // Declared before the window, so the application is built first and is still there when the
  // window is destroyed.
  TestApplication app;
  TrackedWindow window;
};

TEST_F(MouseTrackerTest, APressBecomesADragOnlyPastTheSlopBox) {
  struct Case {
    int dx, dy;
    bool drags;
  } cases[] = {{2, 0, true}, {-2, 0, false}, {0, 2, true}, {0, -2, false}, {-3, 0, true}, {1, 1, false}};
  // Around a press at 50 the box runs from 48 up to, but not including, 52 on both axes. So +2
  // gives 52 and drags, -2 gives 48 and does not, and -3 gives 47 and drags.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    window.dragStarts = 0;
    Button(MouseButton::Left, true);
    EXPECT_EQ(window.PressState(), MouseTracker::kLeftPending);
    EXPECT_EQ(GetCapture(), handle());
    MoveTo(handle(), 50 + c.dx, 50 + c.dy);
    EXPECT_EQ(window.IsDragging(), c.drags ? 1 : 0);
    EXPECT_EQ(window.dragStarts, c.drags ? 1 : 0);
    Button(MouseButton::Left, false);
    EXPECT_EQ(window.PressState(), MouseTracker::kIdle);
    EXPECT_NE(GetCapture(), handle());
    // Puts the pointer back, so the next case also presses at (50, 50).
    MoveTo(handle(), 50, 50);
  }
}

TEST_F(MouseTrackerTest, ARefusedPressLeavesTheTrackerIdleWithoutCapture) {
  window.acceptPresses = 0;
  Button(MouseButton::Left, true);
  EXPECT_EQ(window.PressState(), MouseTracker::kIdle);
  EXPECT_NE(GetCapture(), handle());
  Button(MouseButton::Left, false);
}

TEST_F(MouseTrackerTest, BusyPassMaskGatesInputAndAPressWithoutItsReleaseEndsAtOnce) {
  struct Case {
    MouseButton button;
    uint32_t mask;
    UINT down, up;
  } cases[] = {{MouseButton::Left, 0x1, WM_LBUTTONDOWN, WM_LBUTTONUP},
               {MouseButton::Middle, 0x2, WM_MBUTTONDOWN, WM_MBUTTONUP},
               {MouseButton::Right, 0x4, WM_RBUTTONDOWN, WM_RBUTTONUP}};
  window.busy = 1;
  for (const Case& c : cases) {
    window.events.clear();
    window.SetPassMask(0);
    Button(c.button, true);
    Button(c.button, false);
    EXPECT_TRUE(window.events.empty());
    // The mask has one bit a button: 1 left, 2 middle, 4 right. While the window is busy, a press
    // gets through only if its bit is set.
    window.SetPassMask(c.mask);
    Button(c.button, true);
    // Counted before the button is released: the tracker has already followed the press with a
    // release of its own, as the real one would not pass. The real release further down must then
    // add nothing.
    ASSERT_EQ(window.events.size(), 2u);
    EXPECT_EQ(window.events[0].message, c.down);
    EXPECT_EQ(window.events[1].message, c.up);
    EXPECT_EQ(window.PressState(), MouseTracker::kIdle);
    EXPECT_NE(GetCapture(), handle());
    Button(c.button, false);
    EXPECT_EQ(window.events.size(), 2u);
  }
}

TEST_F(MouseTrackerTest, ChordBitsLetAnotherButtonThrough) {
  // The bit depends on the button held and the other button pressed. Pending or dragging and
  // single or double click can all be asked for, and the held button itself has no bit.
  EXPECT_EQ(ChordBit(MouseTracker::kLeftPending, WM_RBUTTONDOWN), 0x10u);
  EXPECT_EQ(ChordBit(MouseTracker::kMiddleDragging, WM_LBUTTONDBLCLK), 0x100u);
  EXPECT_EQ(ChordBit(MouseTracker::kRightPending, WM_MBUTTONDBLCLK), 0x800u);
  EXPECT_EQ(ChordBit(MouseTracker::kRightPending, WM_RBUTTONDOWN), 0u);
  window.SetChordMask(0);
  Button(MouseButton::Left, true);
  Button(MouseButton::Right, true);
  Button(MouseButton::Right, false);
  EXPECT_FALSE(window.Received(WM_RBUTTONDOWN));
  Button(MouseButton::Left, false);
  // 0x10 is the bit for a right press while the left button is held, the first value checked
  // above.
  window.SetChordMask(0x10);
  Button(MouseButton::Left, true);
  Button(MouseButton::Right, true);
  EXPECT_TRUE(window.Received(WM_RBUTTONDOWN));
  EXPECT_EQ(window.PressState(), MouseTracker::kLeftPending);
  Button(MouseButton::Right, false);
  // Only the press of the second button is let through. The log is not cleared in this test, so
  // this covers the earlier round with mask 0 too.
  EXPECT_FALSE(window.Received(WM_RBUTTONUP));
  Button(MouseButton::Left, false);
}

TEST_F(MouseTrackerTest, AMarkedRightReleaseSendsOneContextMenuAndACancelledOneNone) {
  Button(MouseButton::Right, true);
  MoveTo(handle(), 60, 60);
  Button(MouseButton::Right, false);
  ASSERT_EQ(window.contextMenus.size(), 1u);
  // The menu point is in screen coordinates: the window stands at (100, 100), so client (60, 60)
  // becomes (160, 160).
  EXPECT_EQ(window.contextMenus[0].x, 160);
  EXPECT_EQ(window.contextMenus[0].y, 160);
  EXPECT_EQ(window.events.back().message, WM_RBUTTONUP);
  // An ordinary right release also arrives with cancelling set here, so that field alone does not
  // prove a cancel.
  EXPECT_EQ(window.events.back().cancelling, 1);

  window.contextMenus.clear();
  Button(MouseButton::Right, true);
  MoveTo(handle(), 70, 70);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  EXPECT_EQ(window.PressState(), MouseTracker::kIdle);
  Button(MouseButton::Right, false);
  EXPECT_TRUE(window.contextMenus.empty());
}

// Escape, WM_CANCELMODE and a capture taken by another window each end the
// press with a made-up release at the last point while cancelling is set.
TEST_F(MouseTrackerTest, CancelsEndThePressWithAMadeUpRelease) {
  Window thief;
  ASSERT_EQ(thief.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 500, 100, 50, 50, HWND(), nullptr, 0), 0u);
  enum { kEscape, kCancelMode, kStolenCapture };
  for (int how : {kEscape, kCancelMode, kStolenCapture}) {
    SCOPED_TRACE(how);
    window.events.clear();
    Button(MouseButton::Left, true);
    // Beyond the slop box, and different from the press point, so the made-up release can be seen
    // to carry the last position and not the first.
    MoveTo(handle(), 80, 70);
    ASSERT_TRUE(window.IsDragging());
    if (how == kEscape) {
      Key(VK_ESCAPE, true);
      Key(VK_ESCAPE, false);
    } else if (how == kCancelMode) {
      SendMessageA(handle(), WM_CANCELMODE, 0, 0);
    } else {
      SetCapture(thief.GetHandle());
      PumpMessages();
    }
    EXPECT_EQ(window.PressState(), MouseTracker::kIdle);
    ASSERT_FALSE(window.events.empty());
    const MouseEvent& last = window.events.back();
    EXPECT_EQ(last.message, WM_LBUTTONUP);
    EXPECT_EQ(last.x, 80);
    EXPECT_EQ(last.y, 70);
    EXPECT_EQ(last.cancelling, 1);
    // In the stolen case the thief still holds the capture. Without this the real release would go
    // to it, and the count below would prove nothing.
    ReleaseCapture();
    const size_t count = window.events.size();
    Button(MouseButton::Left, false);
    EXPECT_EQ(window.events.size(), count);
    MoveTo(handle(), 50, 50);
  }
  thief.Destroy();
}

class AutoScrollTest : public MouseTrackerTest {
 protected:
  // Drags from (50, 50) to the client point and runs the application's loop
  // until the test window's ScrollBy asks it to end.
  void DragOutTo(int x, int y) {
    // The button stays down when this returns, so TearDown has to release it. The move to (60, 60)
    // starts the drag inside the client area before the pointer leaves it.
    Button(MouseButton::Left, true);
    MoveTo(handle(), 60, 60);
    MoveTo(handle(), x, y);
    app.application().MessageLoop(nullptr, nullptr);
  }
  void TearDown() override {
    Button(MouseButton::Left, false);
    MouseTrackerTest::TearDown();
  }
};

TEST_F(AutoScrollTest, EachStepScrollsBySpeedTimesDistanceAndNoMoreThanGranted) {
  window.SetFlags(MouseTracker::kPressThenDrag | MouseTracker::kAutoScrollX | MouseTracker::kAutoScrollY);
  // With no time between steps, the loop reaches stopAfter without waiting.
  window.SetTickInterval(0);
  MoveTo(handle(), 50, 50);
  window.grant = POINT{4, 0};
  window.stopAfter = 3;
  DragOutTo(310, 100);
  ASSERT_EQ(window.scrolls.size(), 3u);
  // Drag distance x: client width - press x + accumulated + 10 pixels a step.
  EXPECT_EQ(window.scrolls[0].x, 300 - 50 + 0 + 10);
  // The distance grows by the 4 granted, not by the 260 asked for: 260, then 264, then 268.
  EXPECT_EQ(window.scrolls[1].x, 300 - 50 + 4 + 10);
  EXPECT_EQ(window.scrolls[2].x, 300 - 50 + 8 + 10);
  // y lies between the edges: the drag keeps the pointer's own y.
  EXPECT_EQ(window.scrolls[0].y, 100 - 50);
  // Three steps of 4 granted pixels.
  EXPECT_EQ(window.Accumulated().x, 12);
}

TEST_F(AutoScrollTest, TheFirstStepComesAtTheNextPollAndTheLoopWaitsForTheNext) {
  window.SetFlags(MouseTracker::kPressThenDrag | MouseTracker::kAutoScrollX);
  // A minute between steps: the test ends promptly only if the first step does not wait for the
  // interval.
  window.SetTickInterval(60000);
  MoveTo(handle(), 50, 50);
  window.stopAfter = 1;
  DragOutTo(320, 100);
  EXPECT_EQ(window.autoScrollRequests, 1);
  EXPECT_EQ(window.scrolls.size(), 1u);
}

TEST_F(AutoScrollTest, AStepThatScrollsNothingStopsAutoScrolling) {
  window.SetFlags(MouseTracker::kPressThenDrag | MouseTracker::kAutoScrollY);
  window.SetTickInterval(0);
  MoveTo(handle(), 50, 50);
  // This also makes ScrollBy post the quit at the first step, so the default stopAfter of 3 does
  // not come into play.
  window.grant = POINT{0, 0};
  DragOutTo(100, 210);
  EXPECT_EQ(window.scrolls.size(), 1u);
  EXPECT_EQ(window.scrolls[0].y, 200 - 50 + 10);
}

TEST_F(AutoScrollTest, CtrlStopsAutoScrollingUnlessFlag16) {
  // The cast gives both list entries the same type, which the loop over a braced list needs. The
  // case without the flag must run first, because autoScrollRequests is not reset between rounds
  // and is expected to be 0.
  for (uint32_t extra : {0u, uint32_t(MouseTracker::kCtrlKeepsAutoScroll)}) {
    SCOPED_TRACE(extra);
    window.SetFlags(MouseTracker::kPressThenDrag | MouseTracker::kAutoScrollX | extra);
    window.scrolls.clear();
    window.events.clear();
    window.SetTickInterval(0);
    window.stopAfter = 1;
    MoveTo(handle(), 50, 50);
    Key(VK_CONTROL, true);
    Button(MouseButton::Left, true);
    MoveTo(handle(), 60, 60);
    MoveTo(handle(), 320, 100);
    // The loop may run only in this case. Without the flag no step comes, so nothing would post
    // the quit and the loop would not end.
    if (extra) {
      app.application().MessageLoop(nullptr, nullptr);
      EXPECT_EQ(window.scrolls.size(), 1u);
    } else {
      EXPECT_EQ(window.autoScrollRequests, 0);
      EXPECT_TRUE(window.Received(WM_MOUSEMOVE));
      // With auto-scrolling off, the move outside the client area reaches OnMouse with its own x,
      // not one held at the edge of 300.
      EXPECT_EQ(window.events.back().x, 320);
    }
    Button(MouseButton::Left, false);
    Key(VK_CONTROL, false);
  }
}

}  // namespace
