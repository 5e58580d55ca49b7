/*
 * Injects mouse and key input into a real window that mixes in MouseCapture, and checks its state,
 * its capture and its callbacks. The helpers pump the queue after each injection, so an
 * expectation sees input already handled. The window offers its messages to HandleMessage first,
 * and its callbacks only log or count.
 */
#include "framework/controls/input/MouseCapture.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/controls/tests/helpers/TestApplication.h"
#include "framework/core/windows/Window.h"

namespace {

class CapturedWindow : public Window, public MouseCapture {
 public:
  CapturedWindow() : MouseCapture(kPressThenDrag | kCaptureOnPress | kEscapeCancels) {}
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT result = 0;
    if (HandleMessage(window, message, wParam, lParam, &result)) {
      return result;
    }
    return Window::WindowProc(window, message, wParam, lParam);
  }
  void OnButtonUp(HWND, UINT message, int, int, uint32_t) override { ups.push_back(message); }
  void OnMouseMove(HWND, int, int, uint32_t, uint32_t state) override { states.push_back(state); }
  void OnCancel(HWND) override { ++cancels; }
  void OnContextMenu(HWND, int, int) override { ++contextMenus; }
  void RequestContextMenu() { m_contextMenuRequest = 1; }

  std::vector<UINT> ups;
  std::vector<uint32_t> states;
  int cancels = 0;
  int contextMenus = 0;
};

class MouseCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(window.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 100, 100, 200, 100, HWND(), nullptr, 0),
              0u);
    MoveTo(handle(), 40, 40);
  }
  void TearDown() override { window.Destroy(); }
  HWND handle() { return window.GetHandle(); }

  TestApplication app;
  CapturedWindow window;
};

TEST_F(MouseCaptureTest, APressCapturesAndBecomesADragPastTheSlopBox) {
  Button(MouseButton::Right, true);
  // State 5 is a right press still waiting; 6 further down is the same press turned into a drag.
  EXPECT_EQ(window.GetState(), 5u);
  EXPECT_EQ(GetCapture(), handle());
  MoveTo(handle(), 38, 40);
  EXPECT_EQ(window.GetState(), 5u);
  // The press was at x 40: 38 was still inside the slop box and 42 is outside, so only the lower
  // edge belongs to the box.
  MoveTo(handle(), 42, 40);
  EXPECT_EQ(window.GetState(), 6u);
  window.RequestContextMenu();
  // Releasing a button other than the one held must neither reach OnButtonUp nor end the press.
  Button(MouseButton::Left, false);
  EXPECT_TRUE(window.ups.empty());
  Button(MouseButton::Right, false);
  EXPECT_EQ(window.ups, std::vector<UINT>{WM_RBUTTONUP});
  EXPECT_EQ(window.contextMenus, 1);
  EXPECT_EQ(window.GetState(), 0u);
  EXPECT_NE(GetCapture(), handle());
  EXPECT_EQ(window.cancels, 0);
}

TEST_F(MouseCaptureTest, EscapeAndAStolenCaptureCancelOnce) {
  Window thief;
  ASSERT_EQ(thief.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 400, 100, 50, 50, HWND(), nullptr, 0), 0u);
  // Key input goes to the focused window, so Escape needs the focus here.
  SetFocus(handle());
  Button(MouseButton::Left, true);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  EXPECT_EQ(window.cancels, 1);
  EXPECT_EQ(window.GetState(), 0u);
  Button(MouseButton::Left, false);
  Button(MouseButton::Left, true);
  SetCapture(thief.GetHandle());
  PumpMessages();
  EXPECT_EQ(window.cancels, 2);
  EXPECT_EQ(window.GetState(), 0u);
  // Frees the thief's capture, so the release below can reach the window under the pointer, which
  // must not report it after the cancel.
  ReleaseCapture();
  Button(MouseButton::Left, false);
  EXPECT_TRUE(window.ups.empty());
  thief.Destroy();
}

}  // namespace
