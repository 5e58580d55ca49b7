/*
 * Drives the menu bar of a frame window with injected keys, clicks and mouse moves, and checks
 * which messages and commands the window gets and what is drawn or hit where. A test injects its
 * input and then calls Pump; Proc files what arrives in static lists that the test compares
 * afterwards. Input that needs an open popup goes into whileOpen, which Proc starts on
 * WM_INITMENUPOPUP, so it must be set before that popup opens. SetUp builds new menus and a new
 * frame and empties the lists, and the table tests empty them again between cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/tests/helpers/MenuTestInput.h"
#include "menus/MenuBar.h"

namespace {

// A frame at (100, 100) with the bar File (New 100, Recent > (A 110, B 111),
// separator, Exit 102), View (Grid 200), Help (a plain command, 300).
struct MenuBarFixture : ::testing::Test {
  // The defaulted comparison lets a test check a whole list of messages, order included, with one
  // EXPECT_EQ.
  struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Seen&) const = default;
  };
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_INITMENU:
      case WM_INITMENUPOPUP:
      case WM_ENTERMENULOOP:
      case WM_EXITMENULOOP:
        seen.push_back(Seen{message, wParam, lParam});
        // A submenu sends this message as well, so a step that stores a new whileOpen gets its
        // second part run when the next popup opens.
        if (message == WM_INITMENUPOPUP) StartWhileOpen();
        return 0;
      case WM_COMMAND:
        commands.push_back(LOWORD(wParam));
        return 0;
      // SC_KEYMENU and SC_MOUSEMENU go on to DefWindowProcA, which runs the menu; swallowing them
      // would leave the menu shut. The mask drops the low four bits, which the system uses for
      // itself.
      case WM_SYSCOMMAND:
        // Menu commands are only noted, so the frame stays as it is.
        if ((wParam & 0xFFF0) == SC_KEYMENU || (wParam & 0xFFF0) == SC_MOUSEMENU) break;
        sysCommands.push_back(wParam & 0xFFF0);
        return 0;
      default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  void SetUp() override {
    // The lists are static and outlive the fixture object, so what an earlier test left behind has
    // to go first.
    seen.clear();
    commands.clear();
    sysCommands.clear();
    whileOpen = nullptr;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = "BarFrame";
    windowClass.hbrBackground = HBRUSH(static_cast<uint32_t>(COLOR_WINDOW + 1));
    // The class stays registered after a test, so later tests in the same process find the name
    // taken. The result is therefore not checked.
    RegisterClassA(&windowClass);
    bar = CreateMenu();
    file = CreatePopupMenu();
    recent = CreatePopupMenu();
    view = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 100, "&New");
    AppendMenuA(recent, MF_STRING, 110, "&A");
    AppendMenuA(recent, MF_STRING, 111, "&B");
    AppendMenuA(file, MF_POPUP, static_cast<UINT_PTR>(recent.raw()), "&Recent");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, 102, "E&xit");
    AppendMenuA(view, MF_STRING | MF_CHECKED, 200, "&Grid");
    AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(file.raw()), "&File");
    AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(view.raw()), "&View");
    AppendMenuA(bar, MF_STRING, 300, "&Help");
    frame = CreateWindowExA(0, "BarFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                            bar, nullptr, nullptr);
    ASSERT_TRUE(frame);
    SetFocus(frame);
    Pump();
    // Creating and focusing the frame can send messages too; from here on the list holds only what
    // the test causes.
    seen.clear();
  }
  void TearDown() override {
    // The frame owns the bar and the popups hang below it, so no menu is destroyed separately.
    DestroyWindow(frame);
    Pump();
  }
  // Alt stays down around the key, so the key arrives as an Alt combination and the release does
  // not count as Alt pressed alone.
  static void AltWith(UINT key) {
    InjectKey(VK_MENU, true);
    Keys({key});
    InjectKey(VK_MENU, false);
  }
  static void Click(POINT at, DWORD time = 0) { ::Click(MouseButton::Left, at.x, at.y, time); }
  // A screen point a few pixels into a bar title: titles follow each other
  // from the left, each as wide as its text and 6 pixels either side.
  POINT BarPoint(int position) const {
    RECT window;
    GetWindowRect(frame, &window);
    // Three pixels into the first title is still inside its 6-pixel margin, left of the text, so a
    // pixel read here shows the background and not a letter.
    int x = window.left + GetSystemMetrics(SM_CXFRAME) + 3;
    HDC dc = CreateCompatibleDC(nullptr);
    // The widths only add up if they are measured in the font the bar is drawn with. DT_CALCRECT
    // measures without drawing.
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (int i = 0; i < position; ++i) {
      char text[32];
      GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      RECT extent{0, 0, 0, 0};
      DrawTextA(dc, text, -1, &extent, DT_SINGLELINE | DT_CALCRECT);
      // The 12 is the margin on both sides, 6 + 6. For position 2 the loop adds the widths of File
      // and View, each plus 12.
      x += extent.right + 12;
    }
    // A font must not be selected in a device context that is being deleted, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    return POINT{x, window.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + 5};
  }
  // A point this far down the client area of the popup open now, the
  // deepest one; items are 18 pixels high, separators 8.
  static POINT PopupPoint(int y) {
    // "#32768" is the window class of popup menus. With several open the search gives the topmost,
    // which is the submenu opened last, so call this only while a popup is open.
    HWND popup = FindWindowA("#32768", nullptr);
    RECT rect;
    GetWindowRect(popup, &rect);
    // In the File popup New covers 0 to 18, Recent 18 to 36, the separator 36 to 44 and Exit 44 to
    // 62. So 9 hits New, 27 hits Recent and 40 the separator.
    return POINT{rect.left + 20, rect.top + GetSystemMetrics(SM_CYDLGFRAME) + y};
  }
  static COLORREF ScreenPixel(POINT at) { return ::ScreenPixel(at.x, at.y); }

  // Static because Proc is a plain callback with no fixture object to reach them through.
  static inline std::vector<Seen> seen;
  static inline std::vector<WORD> commands;
  static inline std::vector<WPARAM> sysCommands;
  HMENU bar;
  HMENU file;
  HMENU recent;
  HMENU view;
  HWND frame;
};

// Each case is a full trip from a closed menu to a closed menu. In the second, Alt+F opens File on
// New, Down goes to Recent, Right opens it on A, Down goes to B and Return chooses 111. In the
// fourth, Left returns to Recent and Down skips the separator to Exit, 102.
TEST_F(MenuBarFixture, KeyboardChoosesThroughTheBarAndItsSubmenus) {
  struct Case {
    const char* what;
    std::function<void()> input;
    std::vector<WORD> commands;
  };
  const Case cases[] = {
      {"Alt and a mnemonic open the popup with its first item", [] { AltWith('F'), Keys({VK_RETURN}); }, {100}},
      {"right opens a submenu, down moves in it",
       [] { AltWith('F'), Keys({VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}); }, {111}},
      {"a mnemonic opens a submenu and chooses in it", [] { AltWith('F'), Keys({'R', 'B'}); }, {111}},
      {"left closes the submenu first", [] { AltWith('F'), Keys({'R', VK_LEFT, VK_DOWN, VK_RETURN}); }, {102}},
      {"right on a plain item goes to the next title", [] { AltWith('F'), Keys({VK_RIGHT, VK_RETURN}); }, {200}},
      {"left from the first title wraps to a plain command", [] { AltWith('F'), Keys({VK_LEFT, VK_RETURN}); }, {300}},
      {"Alt alone selects the bar, down opens it", [] { Keys({VK_MENU, VK_RIGHT, VK_DOWN, VK_RETURN}); }, {200}},
      {"Alt held long enough to repeat is still alone",
       [] {
         // Two presses without a release are what a held key sends.
         InjectKey(VK_MENU, true);
         InjectKey(VK_MENU, true);
         InjectKey(VK_MENU, false);
         // The first Return opens File from the selected bar, the second chooses New.
         Keys({VK_RETURN, VK_RETURN});
       },
       {100}},
      {"Alt with another key between opens nothing",
       [] {
         InjectKey(VK_MENU, true);
         Keys({VK_F1});
         InjectKey(VK_MENU, false);
         // Had the bar been selected after all, this Return would open File and the checks after
         // the loop body's Pump would find the popup.
         Keys({VK_RETURN});
       },
       {}},
      {"F10 alone selects the bar", [] { Keys({VK_F10, VK_RETURN, VK_RETURN}); }, {100}},
      {"a letter chooses a plain title", [] { Keys({VK_MENU, 'H'}); }, {300}},
      {"escape backs out one level at a time", [] { AltWith('F'), Keys({'R', VK_ESCAPE, VK_ESCAPE, VK_ESCAPE}); }, {}},
      {"escape with the bar selected leaves it", [] { Keys({VK_MENU, VK_ESCAPE}); }, {}},
      {"Alt again closes the menu", [] { AltWith('V'), Keys({VK_MENU, VK_RETURN}); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    commands.clear();
    c.input();
    Pump();
    EXPECT_EQ(commands, c.commands);
    // The cases share one frame, so a menu left open would swallow the keys of the next case.
    EXPECT_FALSE(FindWindowA("#32768", nullptr));
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) & MF_HILITE, 0u);
    EXPECT_EQ(GetMenuState(bar, 2, MF_BYPOSITION) & MF_HILITE, 0u);
  }
}

TEST_F(MenuBarFixture, TheOwnerHearsOfEveryStepAndGetsThePostedCommand) {
  AltWith('F');
  Keys({VK_DOWN, VK_RIGHT, VK_RETURN});
  Pump();
  // The low word of lParam is the item's position in its parent: 0 for File in the bar, 1 for
  // Recent in File. The high word is FALSE because neither is the system menu, and the FALSE in
  // the loop messages says that TrackPopupMenu did not start the loop.
  const std::vector<Seen> expected = {
      {WM_ENTERMENULOOP, FALSE, 0},
      {WM_INITMENU, bar.raw(), 0},
      {WM_INITMENUPOPUP, file.raw(), MAKELPARAM(0, FALSE)},
      {WM_INITMENUPOPUP, recent.raw(), MAKELPARAM(1, FALSE)},
      {WM_EXITMENULOOP, FALSE, 0},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(commands, std::vector<WORD>{110});
}

TEST_F(MenuBarFixture, AMnemonicNoTitleHasOpensNothing) {
  AltWith('Q');
  Pump();
  // Not even WM_ENTERMENULOOP may arrive: the mnemonic is looked up before the loop is announced.
  EXPECT_TRUE(seen.empty());
}

TEST_F(MenuBarFixture, ClicksOpenTitlesAndChooseItems) {
  struct Case {
    const char* what;
    int title;
    std::function<void()> thenInPopup;
    std::vector<WORD> commands;
  };
  // The separator case needs two Escapes, one for the popup and one for the bar. The point (700,
  // 700) lies outside the frame, which ends at (500, 400).
  const Case cases[] = {
      {"a click on an item chooses it", 0, [] { Click(PopupPoint(9)); }, {100}},
      {"a click on a separator chooses nothing", 0, [] { Click(PopupPoint(40)), Keys({VK_ESCAPE, VK_ESCAPE}); }, {}},
      {"hovering opens a submenu", 0,
       [] {
         POINT recentRow = PopupPoint(27);
         InjectMouseMove(recentRow.x, recentRow.y);
         // Runs when Recent opens. PopupPoint then measures from that submenu, where 27 is the
         // middle of the second row, B, hence 111.
         whileOpen = [] { Click(PopupPoint(27)); };
       },
       {111}},
      {"a click outside closes the menu", 1, [] { Click(POINT{700, 700}); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    commands.clear();
    whileOpen = c.thenInPopup;
    Click(BarPoint(c.title));
    Pump();
    EXPECT_EQ(commands, c.commands);
    EXPECT_FALSE(FindWindowA("#32768", nullptr));
  }
}

TEST_F(MenuBarFixture, APlainTitleIsChosenByItsClickAndAnOpenTitleClosesByOne) {
  Click(BarPoint(2));
  Pump();
  EXPECT_EQ(commands, std::vector<WORD>{300});
  commands.clear();
  // The click on the same title arrives while its popup is open, so it closes the menu instead of
  // opening it again.
  whileOpen = [this] { Click(BarPoint(0)); };
  Click(BarPoint(0));
  Pump();
  EXPECT_TRUE(commands.empty());
  EXPECT_FALSE(FindWindowA("#32768", nullptr));
}

TEST_F(MenuBarFixture, MovingAlongTheBarSwitchesTheOpenPopup) {
  // Two stages: with File open the mouse moves to View, and the step stored here for the next
  // popup runs once View opens. It has to be stored inside the first step, or it would run for
  // File.
  whileOpen = [this] {
    POINT viewTitle = BarPoint(1);
    InjectMouseMove(viewTitle.x, viewTitle.y);
    whileOpen = [] { Keys({VK_DOWN, VK_RETURN}); };
  };
  Click(BarPoint(0));
  Pump();
  EXPECT_EQ(commands, std::vector<WORD>{200});
  std::vector<HMENU> popups;
  for (const Seen& s : seen) {
    if (s.message == WM_INITMENUPOPUP) popups.push_back(HMENU(static_cast<uint32_t>(s.wParam)));
  }
  // Exactly one opening for each popup, in this order.
  EXPECT_EQ(popups, (std::vector<HMENU>{file, view}));
}

TEST_F(MenuBarFixture, TheBarIsDrawnUnderTheCaptionWithTheOpenTitleHighlighted) {
  POINT title = BarPoint(0);
  // Still inside the 400-pixel frame but well to the right of the first title, to sample the bar's
  // background.
  POINT empty{title.x + 300, title.y};
  EXPECT_EQ(ScreenPixel(title), GetSysColor(COLOR_MENU));
  EXPECT_EQ(ScreenPixel(empty), GetSysColor(COLOR_MENU));
  COLORREF whileSelected = 0;
  UINT stateWhileSelected = 0;
  whileOpen = [&] {
    whileSelected = ScreenPixel(title);
    stateWhileSelected = GetMenuState(bar, 0, MF_BYPOSITION);
    // One Escape closes the popup, the second leaves the bar. Without them the loop would go on
    // waiting for input.
    Keys({VK_ESCAPE, VK_ESCAPE});
  };
  AltWith('F');
  Pump();
  EXPECT_EQ(whileSelected, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_NE(stateWhileSelected & MF_HILITE, 0u);
  EXPECT_EQ(ScreenPixel(title), GetSysColor(COLOR_MENU));
  // The client area starts below the bar.
  RECT client;
  GetClientRect(frame, &client);
  POINT origin{0, 0};
  ClientToScreen(frame, &origin);
  // BarPoint aims 5 pixels below the top of the bar, so taking 5 off gives that top.
  EXPECT_EQ(origin.y, title.y - 5 + GetSystemMetrics(SM_CYMENU));
}

TEST_F(MenuBarFixture, TheSystemMenuOpensFromAltSpaceAndTheCaptionIcon) {
  POINT icon{100 + GetSystemMetrics(SM_CXFRAME) + 5, 100 + GetSystemMetrics(SM_CYFRAME) + 9};
  struct Case {
    const char* what;
    std::function<void()> input;
    std::vector<WPARAM> sysCommands;
  };
  // Restore is grayed but still selected first, so one Down reaches Move. The click times are in
  // milliseconds: 7010000 and 7010100 are near enough for a double click, while 7000000 is ten
  // seconds earlier and cannot pair with them. SC_CLOSE is only noted by Proc, so the frame
  // survives for the next case.
  const Case cases[] = {
      {"a mnemonic chooses", [] { AltWith(VK_SPACE), Keys({'N'}); }, {SC_MINIMIZE}},
      {"Restore is grayed for a normal window", [] { AltWith(VK_SPACE), Keys({'R', VK_ESCAPE}); }, {}},
      {"the first item is selected, down moves on", [] { AltWith(VK_SPACE), Keys({VK_DOWN, VK_RETURN}); },
       {SC_MOVE}},
      {"a press on the icon opens it", [icon] { Click(icon, 7000000), Keys({'C'}); }, {SC_CLOSE}},
      {"a double click on the icon closes", [icon] { Click(icon, 7010000), Click(icon, 7010100); }, {SC_CLOSE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    sysCommands.clear();
    c.input();
    Pump();
    EXPECT_EQ(sysCommands, c.sysCommands);
    // Choices from the system menu must come as WM_SYSCOMMAND, not as WM_COMMAND.
    EXPECT_TRUE(commands.empty());
    auto popup = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.message == WM_INITMENUPOPUP; });
    // Stops here if no popup opened, since the next line reads through the iterator.
    ASSERT_NE(popup, seen.end());
    EXPECT_EQ(HIWORD(popup->lParam), TRUE);  // the system menu
    EXPECT_FALSE(FindWindowA("#32768", nullptr));
  }
}

TEST_F(MenuBarFixture, AClientEdgeSitsInsideTheBarAndTheCaption) {
  HMENU own = CreateMenu();
  AppendMenuA(own, MF_STRING, 1, "&One");
  HWND edged = CreateWindowExA(WS_EX_CLIENTEDGE, "BarFrame", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 100, 300, 200,
                               nullptr, own, nullptr, nullptr);
  // From the top down the window has the sizing frame, the caption, the bar, the 2-pixel client
  // edge and the client area. The points probe both sides of the borders between the bar and its
  // neighbours.
  int frameTop = 100 + GetSystemMetrics(SM_CYFRAME);
  int barTop = frameTop + GetSystemMetrics(SM_CYCAPTION);
  int left = 500 + GetSystemMetrics(SM_CXFRAME);
  struct Case {
    int x;
    int y;
    LRESULT hit;
  };
  const Case cases[] = {
      {left + 100, frameTop, HTCAPTION},
      {left + 2, barTop, HTMENU},
      {left + 2, barTop + GetSystemMetrics(SM_CYMENU) - 1, HTMENU},
      {left + 100, barTop + GetSystemMetrics(SM_CYMENU), HTBORDER},  // the client edge
      {left + 100, barTop + GetSystemMetrics(SM_CYMENU) + 2, HTCLIENT},
  };
  for (const Case& c : cases) {
    // Asks the default procedure directly with screen coordinates, so no mouse input is involved.
    EXPECT_EQ(DefWindowProcA(edged, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit) << c.x << "," << c.y;
  }
  DestroyWindow(edged);
}

TEST_F(MenuBarFixture, RightJustifiedTitlesLineUpAtTheFarEnd) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  info.fType = MFT_RIGHTJUSTIFY;
  // The flag is set on View alone, but it also moves the titles after it, so Help goes along to
  // the right end.
  ASSERT_TRUE(SetMenuItemInfoA(bar, 1, TRUE, &info));
  DrawMenuBar(frame);
  RECT band = platform::MenuBar::Band(frame);
  std::vector<platform::MenuBar::Entry> entries = platform::MenuBar::Layout(frame);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].rect.left, band.left);
  EXPECT_EQ(entries[2].rect.right, band.right);
  // View and Help stay adjacent; the free room lies between File and View.
  EXPECT_EQ(entries[1].rect.right, entries[2].rect.left);
  EXPECT_GT(entries[1].rect.left, entries[0].rect.right);
  // The title is found where it is drawn.
  RECT window;
  GetWindowRect(frame, &window);
  // Layout answers in window coordinates, while ItemAt and Click take screen points, hence the
  // window's corner is added.
  POINT help{window.left + entries[2].rect.left + 3, window.top + band.top + 5};
  EXPECT_EQ(platform::MenuBar::ItemAt(frame, help), 2u);
  Click(help);
  Pump();
  EXPECT_EQ(commands, std::vector<WORD>{300});
}

TEST_F(MenuBarFixture, AMnemonicTypedInAChildReachesTheFrame) {
  WNDCLASSA childClass{};
  childClass.lpfnWndProc = DefWindowProcA;
  childClass.lpszClassName = "BarChild";
  RegisterClassA(&childClass);
  // For a child window the menu argument is its id, here 5, so the child has no bar of its own and
  // Alt+V must find its way to the parent.
  HWND child = CreateWindowExA(0, "BarChild", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame, HMENU(5u), nullptr,
                               nullptr);
  SetFocus(child);
  AltWith('V');
  Keys({VK_RETURN});
  Pump();
  EXPECT_EQ(commands, std::vector<WORD>{200});
}

TEST_F(MenuBarFixture, DestroyingTheWindowDestroysItsMenu) {
  HMENU kept = CreateMenu();
  HWND other = CreateWindowExA(0, "BarFrame", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, kept, nullptr,
                               nullptr);
  HMENU replaced = CreateMenu();
  // Swapping the bar detaches kept without destroying it; only the menu attached at the end goes
  // with the window.
  SetMenu(other, replaced);
  DestroyWindow(other);
  EXPECT_EQ(GetMenuItemCount(replaced), -1);
  EXPECT_EQ(GetMenuItemCount(kept), 0);  // taken off before, so still the caller's
  DestroyMenu(kept);
  DestroyWindow(frame);
  // A count of -1 means the handle is no longer a menu. Recent is checked too because it sits two
  // levels below the bar.
  EXPECT_EQ(GetMenuItemCount(bar), -1);
  EXPECT_EQ(GetMenuItemCount(recent), -1);
}

}  // namespace
