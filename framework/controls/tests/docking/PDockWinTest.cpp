/*
 * Drives dock windows in floating and docked sites of a live frame and reads the outcome back as
 * rectangles, screen pixels, visibility, tracked buttons and z-order. The usual path is to create
 * a window at a site, pump messages so that layout and painting catch up, act through sent
 * messages or injected mouse input, and compare. The site supplies the expected geometry and
 * button rectangles, while the window system supplies the actual ones.
 */
#include <gtest/gtest.h>

#include "framework/controls/docking/DockFloatSite.h"
#include "framework/controls/docking/DockStationFrame.h"
#include "framework/controls/tests/helpers/DockingTestFrame.h"
#include "platform/gdi.h"

namespace {

using DockWinTest = DockingFrameTest;

TEST_F(DockWinTest, FrameRectForIsTheWindowRectangleInEverySite) {
  TestDockWin* floating = MakeWindow();
  ASSERT_EQ(floating->CreateAt("Floating", kSiteFloating, 300, 200), 0u);
  TestDockWin* docked = MakeWindow();
  ASSERT_EQ(docked->CreateAt("Docked", kSiteTop, 0, 0), 0u);
  TestDockWin* left = MakeWindow();
  ASSERT_EQ(left->CreateAt("Left", kSiteLeft, 0, 0), 0u);
  PumpMessages();
  for (PDockWin* window : {static_cast<PDockWin*>(floating), static_cast<PDockWin*>(docked),
                           static_cast<PDockWin*>(left)}) {
    SCOPED_TRACE(window->GetSiteKind());
    RECT expected{};
    // The site works out the outer rectangle from the window's kind of site. Only width and height
    // are compared with the real window, so the position may differ.
    window->Site()->FrameRectFor(window, &expected);
    const RECT actual = WindowRect(window->GetHandle());
    EXPECT_EQ(actual.right - actual.left, expected.right - expected.left);
    EXPECT_EQ(actual.bottom - actual.top, expected.bottom - expected.top);
    RECT client{};
    GetClientRect(window->GetHandle(), &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the client size, which has to
    // equal the right and bottom of FloatRect in docked sites too.
    EXPECT_EQ(client.right, window->FloatRect().right);
    EXPECT_EQ(client.bottom, window->FloatRect().bottom);
  }
  EXPECT_EQ(floating->GetSiteKind(), kSiteFloating);
  EXPECT_EQ(WindowRect(floating->GetHandle()).left, 300);
  EXPECT_EQ(docked->GetSiteKind(), kSiteTop);
  EXPECT_EQ(left->GetSiteKind(), kSiteLeft);
}

TEST_F(DockWinTest, DockedWindowsTakeTheirDepthFromTheWorkspace) {
  const RECT before = Workspace();
  TestDockWin* top = MakeWindow();
  ASSERT_EQ(top->CreateAt("Top", kSiteTop, 0, 0), 0u);
  PumpMessages();
  const RECT bar = WindowRect(top->GetHandle());
  const RECT after = Workspace();
  // The bar pushes the workspace's top down by exactly its own height, and the unchanged bottom
  // shows that the room came from the top edge alone.
  EXPECT_EQ(after.top - before.top, bar.bottom - bar.top);
  EXPECT_EQ(after.bottom, before.bottom);
  // Closing hides it and gives the room back; showing puts it back in its row.
  SendMessageA(top->GetHandle(), WM_CLOSE, 0, 0);
  PumpMessages();
  EXPECT_FALSE(IsWindowVisible(top->GetHandle()));
  EXPECT_EQ(Workspace().top, before.top);
  top->Show(TRUE);
  PumpMessages();
  EXPECT_TRUE(IsWindowVisible(top->GetHandle()));
  EXPECT_EQ(Workspace().top, after.top);
}

TEST_F(DockWinTest, TheGripBarsAreRaisedAtTheirColumns) {
  TestDockWin* top = MakeWindow();
  ASSERT_EQ(top->CreateAt("Top", kSiteTop, 0, 0), 0u);
  PumpMessages();
  const RECT bar = WindowRect(top->GetHandle());
  const int y = (bar.top + bar.bottom) / 2;
  const HDC screen = GetDC(HWND());
  // Columns are counted from the bar's left edge at half its height. Each grip bar is a highlight
  // with a shadow two columns on, at 6 and 8 and again at 10 and 12, and column 4 is still plain
  // face colour.
  const auto pixel = [&](int x) { return GetPixel(screen, bar.left + x, y); };
  EXPECT_EQ(pixel(6), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(pixel(8), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(pixel(10), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(pixel(12), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(pixel(4), GetSysColor(COLOR_3DFACE));
  ReleaseDC(HWND(), screen);
}

TEST_F(DockWinTest, TheCloseButtonClosesOnAReleaseInsideOnly) {
  TestDockWin* top = MakeWindow(kDockGripperClose);
  ASSERT_EQ(top->CreateAt("Top", kSiteTop, 0, 0), 0u);
  PumpMessages();
  RECT button{};
  top->Site()->GetButtonRect(top, &button, kButtonClose);
  const POINT inside{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  InjectMouseMove(inside.x, inside.y);
  PumpMessages();
  Button(MouseButton::Left, true);
  EXPECT_EQ(top->TrackedButton(), kButtonClose);
  // Moving 200 pixels off with the button held pops it up, and the release out there ends the
  // tracking without closing the window.
  InjectMouseMove(inside.x + 200, inside.y + 200);
  PumpMessages();
  EXPECT_FALSE(top->IsButtonPressed());
  Button(MouseButton::Left, false);
  EXPECT_EQ(top->TrackedButton(), kButtonNone);
  EXPECT_TRUE(IsWindowVisible(top->GetHandle()));

  // The same press released over the button does close the window, which clears both its
  // visibility and its shown flag.
  InjectMouseMove(inside.x, inside.y);
  PumpMessages();
  Button(MouseButton::Left, true);
  Button(MouseButton::Left, false);
  EXPECT_FALSE(IsWindowVisible(top->GetHandle()));
  EXPECT_FALSE(top->IsShown());
}

TEST_F(DockWinTest, AStolenCaptureEndsTheButtonAsAReleaseOutside) {
  TestDockWin* floating = MakeWindow();
  ASSERT_EQ(floating->CreateAt("Floating", kSiteFloating, 300, 200), 0u);
  PumpMessages();
  RECT button{};
  floating->Site()->GetButtonRect(floating, &button, kButtonClose);
  InjectMouseMove((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  PumpMessages();
  Button(MouseButton::Left, true);
  ASSERT_EQ(floating->TrackedButton(), kButtonClose);
  // Handing the capture to the frame takes it from the floating window in the middle of a press.
  // Tracking has to end there, or the later release could still act on the close button.
  SetCapture(frame.GetHandle());
  PumpMessages();
  ReleaseCapture();
  EXPECT_EQ(floating->TrackedButton(), kButtonNone);
  Button(MouseButton::Left, false);
  EXPECT_TRUE(IsWindowVisible(floating->GetHandle()));
}

TEST_F(DockWinTest, TheDockWindowPropertyNamesTheLiveObject) {
  TestDockWin* floating = MakeWindow();
  ASSERT_EQ(floating->CreateAt("Floating", kSiteFloating, 300, 200), 0u);
  EXPECT_EQ(PDockWin::FromWindow(floating->GetHandle()), floating);
  EXPECT_NE(GetPropA(floating->GetHandle(), kDockWinProp).value, 0u);
  // The frame is a valid window but no dock window, so the lookup has to give null for it.
  EXPECT_EQ(PDockWin::FromWindow(frame.GetHandle()), nullptr);
  EXPECT_TRUE(frame.HasDockWin(floating));
}

}  // namespace

namespace {

TEST_F(DockWinTest, AFloatingCaptionFollowsTheActivation) {
  TestDockWin* floating = MakeWindow();
  ASSERT_EQ(floating->CreateAt("Floating", kSiteFloating, 300, 200), 0u);
  PumpMessages();
  POINT client{0, 0};
  ClientToScreen(floating->GetHandle(), &client);
  // The client area begins right under the caption, so half a small caption's height above the
  // client origin is the middle of the band.
  const int y = client.y - GetSystemMetrics(SM_CYSMCAPTION) / 2;
  // The gradient starts in the caption colour at the band's left end.
  const int x = client.x;
  const auto pixel = [&]() {
    const HDC screen = GetDC(HWND());
    const COLORREF color = GetPixel(screen, x, y);
    ReleaseDC(HWND(), screen);
    return color;
  };
  // Sending WM_NCACTIVATE directly makes the caption repaint as active or inactive without
  // depending on which window really has the activation.
  SendMessageA(floating->GetHandle(), WM_NCACTIVATE, TRUE, 0);
  PumpMessages();
  EXPECT_EQ(pixel(), GetSysColor(COLOR_ACTIVECAPTION));
  SendMessageA(floating->GetHandle(), WM_NCACTIVATE, FALSE, 0);
  PumpMessages();
  EXPECT_EQ(pixel(), GetSysColor(COLOR_INACTIVECAPTION));
}

// While the frame is disabled under a modal dialog, a floating window steps
// out of the topmost band and the dialog comes up above it; once the frame
// is enabled again the floating window is back on top.
TEST_F(DockWinTest, AModalDialogOfTheFrameComesUpAboveTheFloatingWindows) {
  TestDockWin* floating = MakeWindow();
  ASSERT_EQ(floating->CreateAt("Floating", kSiteFloating, 300, 200), 0u);
  PumpMessages();
  const HWND window = floating->GetHandle();
  // The style is read anew at each call, because the flag is expected to go and come back during
  // the test.
  const auto topmost = [&] { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
  ASSERT_TRUE(topmost());
  EnableWindow(frame.GetHandle(), FALSE);
  const HWND dialog = CreateWindowExA(0, "PKFLOAT", "Dialog", WS_POPUP | WS_VISIBLE, 300, 200, 200, 100,
                                      frame.GetHandle(), nullptr, nullptr, nullptr);
  PumpMessages();
  EXPECT_FALSE(topmost());
  EXPECT_FALSE(IsWindowEnabled(window));
  bool dialogFirst = false;
  // Walks the top-level windows from the top of the z-order down and stops at the first of the two
  // it meets, so dialogFirst tells which one lies higher. It stays false if neither turns up.
  for (HWND at = GetTopWindow(HWND()); at; at = GetWindow(at, GW_HWNDNEXT)) {
    if (at == dialog || at == window) {
      dialogFirst = at == dialog;
      break;
    }
  }
  EXPECT_TRUE(dialogFirst) << "the floating window covers the dialog";
  // The frame is enabled before the dialog is destroyed, the usual order for modal dialogs, so
  // that the owner can take the activation when the dialog goes.
  EnableWindow(frame.GetHandle(), TRUE);
  DestroyWindow(dialog);
  PumpMessages();
  EXPECT_TRUE(topmost());
  EXPECT_TRUE(IsWindowEnabled(window));
}

}  // namespace
