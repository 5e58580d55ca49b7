/*
 * Opens popup menus with TrackPopupMenu and TrackPopupMenuEx and checks the answer, the messages
 * to the owner, the placement and the pixels. These calls return only when the menu has closed, so
 * a test stores its input in whileOpen first and Proc runs it on WM_INITMENUPOPUP, from inside the
 * call. What needs the popup on the screen is put off further with a timer. The choice comes back
 * as the return value with TPM_RETURNCMD, otherwise as a posted WM_COMMAND that needs a Pump.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/tests/helpers/MenuTestInput.h"

namespace {

// Menu: New (100), Open (101, grayed), separator, Close (102).
struct TrackingFixture : ::testing::Test {
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_INITMENUPOPUP:
        seen.push_back(message);
        // The step is taken out before it runs, so it happens once and may store another step for
        // the next submenu without that being wiped afterwards.
        if (whileOpen) std::exchange(whileOpen, nullptr)();
        return 0;
      case WM_COMMAND:
        commands.push_back(wParam);
        return 0;
      case WM_MENUSELECT:
        // A high word of 0xFFFF announces that the menu has closed, not a selection, so it is left
        // out.
        if (HIWORD(wParam) != 0xFFFF) selected.push_back(LOWORD(wParam));
        return 0;
      case WM_ENTERMENULOOP:
      case WM_INITMENU:
      case WM_EXITMENULOOP:
        seen.push_back(message);
        return 0;
      default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
  }
  void SetUp() override {
    seen.clear();
    commands.clear();
    selected.clear();
    whileOpen = nullptr;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = "MenuOwner";
    RegisterClassA(&windowClass);
    // Large enough to lie under the popup at (100, 100) and under the outside click at (500, 400).
    owner = CreateWindowExA(0, "MenuOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 500, nullptr, nullptr, nullptr,
                            nullptr);
    ASSERT_TRUE(owner);
    SetFocus(owner);
    menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 100, "&New");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 101, "&Open");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 102, "&Close\tCtrl+W");
    Pump();
  }
  void TearDown() override {
    // The menu belongs to no window, so destroying the owner would not free it. Submenus a test
    // has appended go with it.
    DestroyMenu(menu);
    DestroyWindow(owner);
    Pump();
  }
  static inline std::vector<UINT> seen;
  static inline std::vector<WPARAM> commands;
  static inline std::vector<WORD> selected;
  static inline std::function<void()> whileOpen;
  HWND owner;
  HMENU menu;
};

TEST_F(TrackingFixture, KeysAndClicksChooseOrDismiss) {
  struct Case {
    const char* what;
    std::function<void()> input;
    UINT flags;
    BOOL answer;
  };
  // The popup's top is at 100 and its frame is 3 pixels, so New covers 103 to 121 and a click at
  // 108 hits it. Three Downs go New, Open, Close: a grayed item can be selected, a separator
  // cannot. Choosing a grayed item leaves the menu open, which is why those cases end with Escape.
  const Case cases[] = {
      {"down skips nothing but separators", [] { Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}); }, TPM_RETURNCMD, 102},
      {"return on a grayed item does nothing", [] { Keys({VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE}); }, TPM_RETURNCMD,
       0},
      {"up wraps to the last item", [] { Keys({VK_UP, VK_RETURN}); }, TPM_RETURNCMD, 102},
      {"mnemonic", [] { Keys({'C'}); }, TPM_RETURNCMD, 102},
      {"mnemonic of a grayed item", [] { Keys({'O', VK_ESCAPE}); }, TPM_RETURNCMD, 0},
      {"escape", [] { Keys({VK_ESCAPE}); }, TPM_RETURNCMD, 0},
      {"click on the first item", [] { Click(MouseButton::Left, 110, 108); }, TPM_RETURNCMD, 100},
      {"right click needs TPM_RIGHTBUTTON",
       [] {
         Click(MouseButton::Right, 110, 108);
         Keys({VK_ESCAPE});
       },
       TPM_RETURNCMD, 0},
      {"right click", [] { Click(MouseButton::Right, 110, 108); }, TPM_RETURNCMD | TPM_RIGHTBUTTON, 100},
      {"click outside", [] { Click(MouseButton::Left, 500, 400); }, TPM_RETURNCMD, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    whileOpen = c.input;
    EXPECT_EQ(TrackPopupMenu(menu, c.flags, 100, 100, 0, owner, nullptr), c.answer);
    Pump();
    // With TPM_RETURNCMD the owner gets no command, not even a posted one, so this is checked
    // after the Pump.
    EXPECT_TRUE(commands.empty());
  }
}

TEST_F(TrackingFixture, WithoutReturnCmdTheCommandIsPosted) {
  whileOpen = [] { Keys({VK_DOWN, VK_RETURN}); };
  // Without TPM_RETURNCMD the answer only tells success and is not the id.
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 100, 100, 0, owner, nullptr));
  EXPECT_TRUE(commands.empty());  // posted, not sent
  Pump();
  EXPECT_EQ(commands, std::vector<WPARAM>{MAKEWPARAM(100, 0)});
  EXPECT_EQ(seen, (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP}));
  EXPECT_EQ(selected, std::vector<WORD>{100});
}

TEST_F(TrackingFixture, ThePopupAvoidsTheExclusionRectangle) {
  // The popup asked for at (100, 100) would overlap this rectangle, so it moves below it, to a top
  // of 150.
  TPMPARAMS params{sizeof(TPMPARAMS), RECT{90, 90, 300, 150}};
  whileOpen = [] { Click(MouseButton::Left, 110, 108); };  // inside the rectangle: outside the menu
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 100, 100, owner, &params), 0);
  // The first row now covers 153 to 171, so 158 hits New just as 108 does when nothing is
  // excluded.
  whileOpen = [] { Click(MouseButton::Left, 110, 158); };
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 100, 100, owner, &params), 100);
}

// A button on a bar along the bottom edge asks for its menu just below
// itself: there is no room there, and the menu goes above the button
// instead of over it, where the button's own release would choose an item.
TEST_F(TrackingFixture, WithNoRoomBelowThePopupGoesAboveTheExclusionRectangle) {
  // Static so that the lambdas below can use it without capturing it.
  static int bottom;
  bottom = GetSystemMetrics(SM_CYSCREEN);
  TPMPARAMS params{sizeof(TPMPARAMS), RECT{90, bottom - 30, 300, bottom - 10}};
  // Escape closes a menu the click left open.
  whileOpen = [] {
    Click(MouseButton::Left, 110, bottom - 20);
    Keys({VK_ESCAPE});
  };
  // The popup is 68 pixels high, 3 * 18 + 8 and two 3-pixel frames, and only 10 pixels are left
  // below the button.
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 100, bottom - 10, owner, &params), 0);
  Pump();
  whileOpen = [] {
    // Above the button the popup ends at bottom - 30. Without its frame the last row covers bottom
    // - 51 to bottom - 33, so this point is on Close.
    Click(MouseButton::Left, 110, bottom - 36);  // the last row, just above the button
    Keys({VK_ESCAPE});
  };
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 100, bottom - 10, owner, &params), 102);
}

// What the desktop shows of the open menu: the hot first row in the
// highlight colour, the rest in the menu colour.
struct PopupPixels {
  COLORREF hotRow = 0;
  COLORREF lastRow = 0;
  COLORREF below = 0;
  // A timer callback gets no pointer of its own, so the test leaves the address of its local here
  // before it opens the menu.
  static inline PopupPixels* current = nullptr;

  static void CALLBACK Look(HWND, UINT, UINT_PTR id, DWORD) {
    // A timer repeats until it is killed, and this look is meant to happen once.
    KillTimer(nullptr, id);
    HWND popup = FindWindowA("#32768", nullptr);
    // Painting may still be pending, and the pixels are only worth reading after it.
    UpdateWindow(popup);
    RECT rect;
    GetWindowRect(popup, &rect);
    current->hotRow = ScreenPixel(rect.left + 6, rect.top + 6);
    // Six pixels up from the bottom is 3 pixels above the frame, inside Close.
    current->lastRow = ScreenPixel(rect.left + 6, rect.bottom - 6);
    current->below = ScreenPixel(rect.left + 6, rect.bottom + 2);
    // Ends the menu loop; otherwise TrackPopupMenu would not return to the test.
    InjectKey(VK_ESCAPE, true);
    InjectKey(VK_ESCAPE, false);
  }
};

TEST_F(TrackingFixture, TheOpenMenuIsDrawnOnTheDesktop) {
  PopupPixels pixels;
  PopupPixels::current = &pixels;
  whileOpen = [] {
    Keys({VK_DOWN});
    // WM_INITMENUPOPUP comes before the popup is shown, so the pixels can only be read from a
    // timer that the menu loop dispatches.
    SetTimer(nullptr, 0, 1, PopupPixels::Look);
  };
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, owner, nullptr), 0);
  EXPECT_EQ(pixels.hotRow, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(pixels.lastRow, GetSysColor(COLOR_MENU));
  EXPECT_NE(pixels.below, GetSysColor(COLOR_MENU));
  EXPECT_FALSE(FindWindowA("#32768", nullptr));
}

void CALLBACK ClickFirstRowOfTheNewestPopup(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  RECT rect;
  GetWindowRect(FindWindowA("#32768", nullptr), &rect);
  // The 3-pixel frame plus half of an 18-pixel row.
  Click(MouseButton::Left, rect.left + 10, rect.top + 3 + 9);
}

TEST_F(TrackingFixture, SubmenusOpenFromTheKeysAndTheMouse) {
  // New, Open (grayed), separator, Close, More > (Deep 120, Deeper > (Deepest 130)).
  HMENU more = CreatePopupMenu();
  HMENU deeper = CreatePopupMenu();
  AppendMenuA(deeper, MF_STRING, 130, "Dee&pest");
  AppendMenuA(more, MF_STRING, 120, "&Deep");
  AppendMenuA(more, MF_POPUP, static_cast<UINT_PTR>(deeper.raw()), "Dee&per");
  AppendMenuA(menu, MF_POPUP, static_cast<UINT_PTR>(more.raw()), "&More");
  // popupsOpened counts the first popup too. M, P, P opens More, then Deeper, then chooses
  // Deepest: 130 with three popups. In the fourth case Left closes Deeper, Escape closes More, and
  // Up goes from More to Close, 102.
  struct Case {
    const char* what;
    std::function<void()> input;
    BOOL answer;
    size_t popupsOpened;
  };
  // The popup lies at (100, 100); its rows start below the 3-pixel frame,
  // 18 pixels each, 8 for the separator, so More is 62 to 80 down.
  const Case cases[] = {
      {"right opens the submenu at its first item", [] { Keys({VK_UP, VK_RIGHT, VK_RETURN}); }, 120, 2},
      {"return opens it too", [] { Keys({VK_UP, VK_RETURN, VK_DOWN, VK_RETURN, VK_RETURN}); }, 130, 3},
      {"mnemonics go down the levels", [] { Keys({'M', 'P', 'P'}); }, 130, 3},
      {"left and escape close one level", [] { Keys({'M', 'P', VK_LEFT, VK_ESCAPE, VK_UP, VK_RETURN}); }, 102, 3},
      {"right on a plain item does nothing", [] { Keys({VK_DOWN, VK_RIGHT, VK_RETURN}); }, 100, 1},
      {"hovering opens the submenu, a click in it chooses",
       [] {
         // 71 is the middle of the More row, which runs from 62 to 80.
         InjectMouseMove(110, 100 + 3 + 71);
         // Once the submenu is on the screen, a click on its first row.
         whileOpen = [] { SetTimer(nullptr, 0, 1, ClickFirstRowOfTheNewestPopup); };
       },
       120, 2},
      {"the submenu closes when the mouse goes back to another item",
       [] {
         InjectMouseMove(110, 100 + 3 + 71);
         // Clicks New in the first popup while the submenu is open, so the answer is 100 although
         // two popups were opened.
         whileOpen = [] { Click(MouseButton::Left, 110, 100 + 3 + 9); };
       },
       100, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    whileOpen = c.input;
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, owner, nullptr), c.answer);
    EXPECT_EQ(static_cast<size_t>(std::count(seen.begin(), seen.end(), WM_INITMENUPOPUP)), c.popupsOpened);
    EXPECT_FALSE(FindWindowA("#32768", nullptr));
  }
}

TEST_F(TrackingFixture, RefusesBadMenusAndOwners) {
  // A refused call has to return at once: no step is stored here that could close a menu.
  EXPECT_FALSE(TrackPopupMenu(HMENU(0x12345678u), TPM_RETURNCMD, 0, 0, 0, owner, nullptr));
  EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, HWND(0x12345678u), nullptr));
}

}  // namespace
