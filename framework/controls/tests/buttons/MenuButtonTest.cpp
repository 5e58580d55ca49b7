/*
 * Drives MenuButton and ImageButton windows with mouse and keyboard input and checks their state,
 * their pixels and what the parent receives. ButtonParent records notices, commands and state
 * questions; the fixture holds it with the button under test, and Choose opens the menu and feeds
 * it keys. ToggleHost passes its messages to an ImageButton for the last two tests. The records
 * are not cleared within a test, so the expected counts build on the steps before.
 */
#include "framework/controls/buttons/MenuButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/controls/buttons/ImageButton.h"
#include "framework/controls/tests/helpers/ScreenPixels.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/notify.h"
#include "platform/tests/helpers/MenuTestInput.h"

namespace {

constexpr UINT kButtonId = 70;
constexpr MenuButtonChoice kChoices[] = {{900, 901, 1}, {902, 903, 0}};

class ButtonParent : public Window {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_NOTIFY:
        notices.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
        return 0;
      case WM_COMMAND:
        commands.push_back(LOWORD(wParam));
        return 0;
      case MsgMenuButtonCommandState:
        asked.push_back(static_cast<UINT>(wParam));
        // The single 0 disables one command, which lets the resource menu test see the keyboard
        // selection pass over it.
        return wParam == 28315 ? 0 : -1;
      default:
        return Window::WindowProc(window, message, wParam, lParam);
    }
  }
  std::vector<UINT> notices, commands, asked;
};

class MenuButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parent is visible at a known place because the tests move the pointer over its children
    // and read pixels back.
    ASSERT_EQ(parent.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 100, 100, 300, 150, HWND(), nullptr, 0),
              0u);
  }
  void TearDown() override {
    KeepDesktopOnFailure();
    // Destroying the parent window takes the child button's window with it, before the fixture's
    // members are destroyed.
    parent.Destroy();
  }
  void Make(DWORD style) {
    ASSERT_EQ(button.Create(parent.GetHandle(), "", WS_CHILD | WS_VISIBLE | style, 20, 20, 100, 22, kButtonId), 0u);
  }
  // Presses the button; the menu it opens gets the keys.
  void Choose(std::initializer_list<UINT> keys) {
    MoveTo(button.GetHandle(), 50, 10);
    // The timer is served only after the press, inside the menu's loop.
    whileOpen = [keys] { Keys(keys); };
    // Armed before the press, since the open menu runs its own loop and keys sent after the press
    // would come too late.
    StartWhileOpen();
    Button(MouseButton::Left, true);
    Button(MouseButton::Left, false);
  }

  TestApplication app;
  ButtonParent parent;
  MenuButton button;
};

TEST_F(MenuButtonTest, AFlatButtonGoesHotAndBackAClassicOneStays) {
  for (DWORD style : {MenuButton::kStyleFlat, DWORD{0}}) {
    SCOPED_TRACE(style);
    MenuButton probe;
    ASSERT_EQ(probe.Create(parent.GetHandle(), "x", WS_CHILD | WS_VISIBLE | style, 20, 20, 100, 22, 1), 0u);
    // The pointer starts outside the probe, which covers x 20 to 119 and y 20 to 41, so that the
    // next move really enters it.
    MoveTo(parent.GetHandle(), 5, 5);
    MoveTo(probe.GetHandle(), 30, 10);
    EXPECT_EQ(probe.GetVisualState(), style ? MenuButton::kHot : MenuButton::kNormal);
    MoveTo(parent.GetHandle(), 200, 100);
    EXPECT_EQ(probe.GetVisualState(), MenuButton::kNormal);
  }
}

TEST_F(MenuButtonTest, ChoosingTheCurrentChoiceAgainStillNotifies) {
  Make(0);
  ASSERT_EQ(button.SetItems(kChoices, 2), 0u);
  // One Down reaches the first item, index 0. The notice must come although the selection does not
  // change.
  Choose({VK_DOWN, VK_RETURN});
  EXPECT_EQ(button.GetCurSel(), 0);
  EXPECT_EQ(parent.notices, std::vector<UINT>{MenuButton::kSelectionChanged});
  Choose({VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_EQ(button.GetCurSel(), 1);
  EXPECT_EQ(parent.notices.size(), 2u);
  // Dismissing the menu is not a choice, so the count stays at 2.
  Choose({VK_ESCAPE});
  EXPECT_EQ(parent.notices.size(), 2u);
}

TEST_F(MenuButtonTest, AReadOnlyButtonShowsItsChoiceEnabledAndOpensNoMenu) {
  Make(0);
  ASSERT_EQ(button.SetItems(kChoices, 2), 0u);
  button.SetReadOnly(TRUE, TRUE);
  // The window itself stays enabled, so the input below does reach the button and the button has
  // to ignore it.
  EXPECT_TRUE(IsWindowEnabled(button.GetHandle()));
  MoveTo(button.GetHandle(), 50, 10);
  Button(MouseButton::Left, true);
  Button(MouseButton::Left, false);
  SetFocus(button.GetHandle());
  Keys({VK_SPACE, VK_DOWN});
  // Handles whatever is still queued, so that a menu or notice arriving late would show in the
  // checks.
  PumpMessages();
  EXPECT_EQ(button.GetVisualState(), MenuButton::kNormal);
  EXPECT_TRUE(parent.notices.empty());
  // The same button must work again once unlocked, which shows that the silence above came from
  // the read-only state.
  button.SetReadOnly(FALSE, TRUE);
  Choose({VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_EQ(button.GetCurSel(), 1);
}

TEST_F(MenuButtonTest, BadIndexesAndEmptyTablesAreRefused) {
  Make(0);
  ASSERT_EQ(button.SetItems(kChoices, 2), 0u);
  button.SetCurSel(1);
  // With two choices, 2 is the first index past the end. The one notice counted below belongs to
  // the valid SetCurSel(1) above.
  for (int index : {2, -1, 1000}) button.SetCurSel(index);
  EXPECT_EQ(button.GetCurSel(), 1);
  EXPECT_EQ(parent.notices.size(), 1u);
  // An empty table is accepted, but index 0 is then out of range too, so the next call adds no
  // notice.
  EXPECT_EQ(button.SetItems(kChoices, 0), 0u);
  button.SetCurSel(0);
  EXPECT_EQ(parent.notices.size(), 1u);
  // Forces a paint with no choice to show, before the menu is opened on the empty table.
  UpdateWindow(button.GetHandle());
  Choose({VK_ESCAPE});
  EXPECT_EQ(parent.notices.size(), 1u);
}

TEST_F(MenuButtonTest, AResourceMenuAsksTheStatesSendsTheChosenCommandAndNothingWhenDismissed) {
  // The menu is loaded before the window exists. Make passes an empty text, so the caption checked
  // below must come from the menu.
  ASSERT_EQ(button.LoadMenu(28314), 0u);
  Make(0);
  char text[64] = {};
  GetWindowTextA(button.GetHandle(), text, sizeof text);
  EXPECT_STREQ(text, "&Move Here");
  Choose({VK_ESCAPE});
  EXPECT_TRUE(parent.commands.empty());
  // Checked before the second opening, which would ask again and add to the list.
  EXPECT_EQ(parent.asked, (std::vector<UINT>{28316, 28315, 2}));
  // Copy Here answers 0: disabled, so the second Down goes on to Cancel.
  Choose({VK_DOWN, VK_RETURN});
  EXPECT_EQ(parent.commands, std::vector<UINT>{28316});
}

TEST_F(MenuButtonTest, ADisabledButtonPaintsTheGreyArrow) {
  Make(0);
  ASSERT_EQ(button.SetItems(kChoices, 2), 0u);
  RECT client{};
  GetClientRect(button.GetHandle(), &client);
  // For a client area of 100 by 22 this gives x = 100 - 1 - 12 + 3 = 90 and y = (22 - 8) / 2 + 2 =
  // 9, a point within the arrow.
  const int arrowX = client.right - 1 - 12 + 3;
  const int arrowY = (client.bottom - 8) / 2 + 2;
  UpdateWindow(button.GetHandle());
  EXPECT_EQ(ClientPixel(button.GetHandle(), arrowX, arrowY), RGB(0, 0, 0));
  EnableWindow(button.GetHandle(), FALSE);
  UpdateWindow(button.GetHandle());
  EXPECT_EQ(ClientPixel(button.GetHandle(), arrowX, arrowY), GetSysColor(COLOR_3DSHADOW));
  // Two pixels higher the face colour must still show, so the grey found above belongs to the
  // arrow and not to the background.
  EXPECT_EQ(ClientPixel(button.GetHandle(), arrowX, arrowY - 2), GetSysColor(COLOR_3DFACE));
}

TEST_F(MenuButtonTest, AButtonGoneLeavesTheOthersTheirArrows) {
  Make(0);
  {
    // The inner scope destroys the second button completely before the first one is painted again.
    MenuButton other;
    ASSERT_EQ(other.Create(parent.GetHandle(), "", WS_CHILD | WS_VISIBLE, 20, 60, 100, 22, 2), 0u);
  }
  RECT client{};
  GetClientRect(button.GetHandle(), &client);
  // The repaint has to be forced, or the check could pass on pixels drawn while the other button
  // still existed.
  RedrawWindow(button.GetHandle(), nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(ClientPixel(button.GetHandle(), client.right - 1 - 12 + 3, (client.bottom - 8) / 2 + 2), RGB(0, 0, 0));
}

// A host window for one image button at (10, 10)-(26, 26).
class ToggleHost : public Window {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    // Each message is offered to the button, and its answer decides whether the base class sees
    // it.
    if (toggle.OnMouse(window, message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), POINT{})) {
      return 0;
    }
    return Window::WindowProc(window, message, wParam, lParam);
  }
  ImageButton toggle;
};

TEST(ImageButtonTest, OnlyAReleaseWithinTheSlopToggles) {
  TestApplication app;
  ToggleHost host;
  ASSERT_EQ(host.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 100, 100, 200, 100, HWND(), nullptr, 0), 0u);
  host.toggle.SetRect(RECT{10, 10, 26, 26});
  // The cases share one button, so each expected state builds on the one before. The button ends
  // at 26: a release at 31 still toggles on to off, while one at 32 leaves the state as it was.
  // The last two cases test the same limit downwards.
  struct Case {
    int releaseX, releaseY;
    int state;
  } cases[] = {{20, 20, ImageButton::kOn}, {31, 20, ImageButton::kOff}, {32, 20, ImageButton::kOff},
               {20, 20, ImageButton::kOn}, {20, 32, ImageButton::kOn}, {20, 31, ImageButton::kOff}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.releaseX << "," << c.releaseY);
    MoveTo(host.GetHandle(), 15, 15);
    Button(MouseButton::Left, true);
    // While the mouse button is down the state is odd, whether the toggle was on or off before.
    EXPECT_EQ(host.toggle.GetState() % 2, 1);
    MoveTo(host.GetHandle(), c.releaseX, c.releaseY);
    Button(MouseButton::Left, false);
    EXPECT_EQ(host.toggle.GetState(), c.state);
  }
}

TEST(ImageButtonTest, AStolenCaptureEndsThePressWithoutToggling) {
  TestApplication app;
  ToggleHost host;
  ASSERT_EQ(host.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 100, 100, 200, 100, HWND(), nullptr, 0), 0u);
  host.toggle.SetRect(RECT{10, 10, 26, 26});
  MoveTo(host.GetHandle(), 15, 15);
  Button(MouseButton::Left, true);
  const HWND thief = CreateWindowExA(0, "Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 400, 100, 50, 50, HWND(),
                                     HMENU(), GetModuleHandleA(nullptr), nullptr);
  // Taking the capture away makes Windows send WM_CAPTURECHANGED to the host, which must end the
  // press. The release that follows goes to the other window.
  SetCapture(thief);
  Button(MouseButton::Left, false);
  ReleaseCapture();
  // Sent straight to the host at a point inside the button: if the press were still remembered,
  // this release would toggle it.
  SendMessageA(host.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(15, 15));
  EXPECT_EQ(host.toggle.GetState(), ImageButton::kOff);
  DestroyWindow(thief);
}

}  // namespace
