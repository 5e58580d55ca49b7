/*
 * Drives the platform's MDI windows as a program would, with messages, commands and injected
 * input, then reads back window state, menu contents and screen pixels. The fixture builds a frame
 * whose bar holds one Window popup and hands that popup to the client, which keeps the list of
 * children in it. Both window procedures pass everything on to the MDI defaults; the document one
 * first records what it saw in globals that the tests compare. A test typically opens children,
 * sends a request, pumps the queue and then checks, since injected input is handled while the
 * queue is drained.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/desktop.h"
#include "platform/gdi.h"
#include "platform/listcontrols.h"
#include "platform/mdi.h"
#include "platform/tests/helpers/ModalScript.h"

namespace {

// Children are numbered up from this id in the order they come, and the same ids, sent to the
// frame as WM_COMMAND, choose them: 100 + 3 is the fourth child.
constexpr UINT kFirstChild = 100;
// Expected rectangles follow from this size: two columns are 300 wide, three are 200, and a child
// opened at the default width gets 600 * 3 / 4 = 450.
constexpr int kClientWidth = 600;
constexpr int kClientHeight = 400;

// Global because the window procedures have no way to the fixture. It is still null while the
// frame is being created, so the frame's first messages go to the default procedure without a
// client.
HWND client;
// WM_MDIACTIVATE as the children see it: who got it, losing, gaining.
struct Activation {
  HWND to;
  HWND losing;
  HWND gaining;
  bool operator==(const Activation&) const = default;
};
// Kept in order of arrival across all documents. SetUp empties it, but Open does not, so a test
// sees the changes from its first child on.
std::vector<Activation> activations;
// Good for reading during WM_CREATE; the structure it points to need not outlast the creation.
// That is why the parameter is copied out beside it.
const MDICREATESTRUCTA* createdWith = nullptr;
LPARAM createdParam = 0;

// Passing the client along is what lets the default procedure turn child ids and the bar's system
// commands into actions on a child.
LRESULT CALLBACK Frame(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefFrameProcA(window, client, message, wParam, lParam);
}

// Records before handing the message on, so activations caused by the default handling are logged
// after the one that led to them.
LRESULT CALLBACK Document(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MDIACTIVATE) {
    // As a child receives the message, wParam is the one losing activation and lParam the one
    // gaining it. One of them can be null, as when the first child opens.
    activations.push_back({window, HWND{static_cast<uint32_t>(wParam)}, HWND{static_cast<uint32_t>(lParam)}});
  }
  if (message == WM_CREATE) {
    // For an MDI child the creation parameter is the client's MDICREATESTRUCT, not the creator's
    // own pointer; that one sits in its lParam.
    createdWith = static_cast<const MDICREATESTRUCTA*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    createdParam = createdWith->lParam;
  }
  return DefMDIChildProcA(window, message, wParam, lParam);
}

// Handles what is queued and returns once nothing is left, without waiting for more.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // The accelerator gets the first look. Without this call Ctrl+F6 and Ctrl+F4 would go to the
    // focused window as ordinary keys, and a message it took must not be dispatched again.
    if (TranslateMDISysAccel(client, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Goes by position because separators and popups have no command id to look up. Text is cut at 63
// characters.
std::string ItemText(HMENU menu, int position) {
  char text[64] = {};
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof(text), MF_BYPOSITION);
  return text;
}

RECT RectInClient(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  // Mapping from the null window converts from screen coordinates. The rectangle is treated as two
  // points, left-top and right-bottom, hence the count of 2.
  MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

class Mdi : public ::testing::Test {
 protected:
  // Classes outlive the windows of a test, so they are registered once; a second registration of
  // the same name would fail the assertion.
  static void SetUpTestSuite() {
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = Frame;
    frameClass.lpszClassName = "MdiTestFrame";
    ASSERT_NE(RegisterClassA(&frameClass), 0);
    WNDCLASSA documentClass{};
    documentClass.lpfnWndProc = Document;
    documentClass.lpszClassName = "MdiTestDocument";
    ASSERT_NE(RegisterClassA(&documentClass), 0);
  }
  // The order matters: the frame needs its bar, and the client needs both the frame as parent and
  // the popup to list children in. Activations are cleared last.
  void SetUp() override {
    menuBar = CreateMenu();
    windowMenu = CreatePopupMenu();
    AppendMenuA(windowMenu, MF_STRING, 1, "&Cascade");
    AppendMenuA(menuBar, MF_POPUP, windowMenu.raw(), "&Window");
    frame = CreateWindowExA(0, "MdiTestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 700, 560, nullptr,
                            menuBar, nullptr, nullptr);
    ASSERT_TRUE(frame);
    CLIENTCREATESTRUCT create{HANDLE(windowMenu), kFirstChild};
    // Sized by the constants rather than by the frame's client area, so the expected places don't
    // depend on border and caption metrics.
    client = CreateWindowExA(0, "MDIClient", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kClientWidth,
                             kClientHeight, frame, HMENU{1u}, nullptr, &create);
    ASSERT_TRUE(client);
    Pump();
    activations.clear();
  }
  // Key state outlives the windows, so a test that stopped with Shift or Control down would
  // otherwise pass it to the next. Destroying the frame takes the client, the documents and the
  // attached bar along; client stays set until the queue is drained because Pump uses it.
  void TearDown() override {
    for (UINT key : {VK_SHIFT, VK_CONTROL}) InjectKey(key, false);
    DestroyWindow(frame);
    Pump();
    client = nullptr;
  }
  // Goes through WM_MDICREATE so that the client numbers and activates the child. The defaults
  // leave position and width to the client; tests that need children side by side give both.
  // Returns null if creation fails.
  HWND Open(LPCSTR title, DWORD style = 0, int x = CW_USEDEFAULT, int cx = CW_USEDEFAULT) {
    MDICREATESTRUCTA create{"MdiTestDocument", title, nullptr, x, 0, cx, 200, style, 0};
    auto child = HWND{static_cast<uint32_t>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)))};
    Pump();
    return child;
  }
  // With a pointer given, the client also reports through it whether the active child is
  // maximized; null asks for the handle alone.
  HWND Active(BOOL* maximized = nullptr) {
    return HWND{static_cast<uint32_t>(SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)))};
  }
  // For requests that name their child in wParam. A null child with WM_MDINEXT means starting from
  // the active one.
  void Send(UINT message, HWND child, LPARAM lParam = 0) {
    SendMessageA(client, message, static_cast<WPARAM>(child.raw()), lParam);
    Pump();
  }
  // Turns the popup into comparable strings: a checked entry gains " *", as in "&3 Gamma *", and a
  // separator becomes "-" whatever its text.
  std::vector<std::string> WindowList() {
    std::vector<std::string> list;
    for (int i = 0; i < GetMenuItemCount(windowMenu); ++i) {
      std::string text = ItemText(windowMenu, i);
      if (GetMenuState(windowMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) text += " *";
      if (GetMenuState(windowMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) text = "-";
      list.push_back(text);
    }
    return list;
  }
  // A test may swap the menus, and then has to point these at the new ones, since WindowList reads
  // windowMenu.
  HMENU menuBar;
  HMENU windowMenu;
  HWND frame;
};

using List = std::vector<std::string>;

TEST_F(Mdi, ChildrenAreNumberedListedAndActivatedAsTheyCome) {
  HWND a = Open("Alpha");
  HWND b = Open("Beta");
  HWND c = Open("Gamma");
  ASSERT_TRUE(a && b && c);
  // Third to come, so 100 + 2 = 102.
  EXPECT_EQ(GetWindowLongPtrA(c, GWLP_ID), static_cast<LONG_PTR>(kFirstChild + 2));
  EXPECT_NE(GetWindowLongA(c, GWL_EXSTYLE) & WS_EX_MDICHILD, 0);
  EXPECT_EQ(Active(), c);
  EXPECT_EQ(GetFocus(), c);
  EXPECT_EQ(WindowList(), (List{"&Cascade", "-", "&1 Alpha", "&2 Beta", "&3 Gamma *"}));
  // Both sides of a change hear who loses and who gains.
  EXPECT_EQ(activations, (std::vector<Activation>{{a, nullptr, a}, {a, a, b}, {b, a, b}, {b, b, c}, {c, b, c}}));

  Send(WM_MDIACTIVATE, a);
  EXPECT_EQ(Active(), a);
  // Activation also raises the child to the top of the Z order, yet its number in the list stays
  // the same.
  EXPECT_EQ(GetWindow(client, GW_CHILD), a);
  EXPECT_EQ(WindowList()[2], "&1 Alpha *");

  SetWindowTextA(b, "Renamed");
  EXPECT_EQ(WindowList()[3], "&2 Renamed");

  // Only shown children are listed; a hidden active one hands over.
  ShowWindow(a, SW_HIDE);
  // The Z order was Alpha, Gamma, Beta, so the next one down is Gamma, although Beta comes first
  // in the list.
  EXPECT_EQ(Active(), c);
  EXPECT_EQ(WindowList(), (List{"&Cascade", "-", "&1 Renamed", "&2 Gamma *"}));
  // Showing it again gives back its old place in the list but not the activation: Gamma keeps the
  // mark.
  ShowWindow(a, SW_SHOW);
  EXPECT_EQ(WindowList(), (List{"&Cascade", "-", "&1 Alpha", "&2 Renamed", "&3 Gamma *"}));
  Send(WM_MDIACTIVATE, a);

  // Closing the active child hands over to the one below it; later children
  // move up one number.
  SendMessageA(a, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(Active(), c);
  // Beta had 101 and takes over Alpha's 100, so an id names a child only until an earlier one
  // closes.
  EXPECT_EQ(GetWindowLongPtrA(b, GWLP_ID), static_cast<LONG_PTR>(kFirstChild));
  EXPECT_EQ(WindowList(), (List{"&Cascade", "-", "&1 Renamed", "&2 Gamma *"}));

  // A child destroyed from outside leaves the list too; the last one takes
  // the separator with it.
  DestroyWindow(c);
  DestroyWindow(b);
  Pump();
  EXPECT_EQ(Active(), nullptr);
  EXPECT_EQ(WindowList(), (List{"&Cascade"}));
}

TEST_F(Mdi, WindowMenuCommandsAndClicksActivateTheirChild) {
  // Alpha covers 0 to 200 and Beta 300 to 500, so the press below lands on Beta even while Alpha
  // is on top.
  HWND a = Open("Alpha", 0, 0, 200);
  HWND b = Open("Beta", 0, 300, 200);
  ASSERT_EQ(Active(), b);
  SendMessageA(frame, WM_COMMAND, kFirstChild, 0);
  Pump();
  EXPECT_EQ(Active(), a);

  // A press into the other child's client area brings it forward.
  RECT area;
  GetClientRect(b, &area);
  POINT inside{area.right / 2, area.bottom / 2};
  ClientToScreen(b, &inside);
  InjectMouseMove(inside.x, inside.y);
  InjectMouseButton(MouseButton::Left, true);
  InjectMouseButton(MouseButton::Left, false);
  Pump();
  EXPECT_EQ(Active(), b);

  // A chosen icon is restored as it comes forward.
  ShowWindow(a, SW_MINIMIZE);
  SendMessageA(frame, WM_COMMAND, kFirstChild, 0);
  Pump();
  EXPECT_EQ(Active(), a);
  EXPECT_FALSE(IsIconic(a));
}

// Children that go while hidden leave no entry behind, however many there
// were and whichever of them were numbered.
TEST_F(Mdi, ClosingEveryChildLeavesNoEntryInTheWindowMenu) {
  struct Case {
    const char* name;
    int children;
    bool hideFirst;
  };
  // Twelve goes past the nine numbered places, so the entry for the remaining windows has to
  // vanish as well.
  for (const Case& c : {Case{"three", 3, false}, Case{"twelve", 12, false}, Case{"twelve, the first hidden", 12, true}}) {
    SCOPED_TRACE(c.name);
    std::vector<HWND> children;
    // The temporary string lives until the whole expression ends, which covers the creation and
    // the pumping inside Open.
    for (int n = 0; n < c.children; ++n) children.push_back(Open(("Doc" + std::to_string(n + 1)).c_str()));
    if (c.hideFirst) ShowWindow(children.front(), SW_HIDE);
    // Each window is hidden as it goes, while it is still one of the client's.
    for (HWND child : children) {
      ShowWindow(child, SW_HIDE);
      Send(WM_MDIDESTROY, child);
    }
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(WindowList(), (List{"&Cascade"}));
  }
}

TEST_F(Mdi, BeyondNineChildrenMoreWindowsChoosesAmongThemAll) {
  std::vector<HWND> children;
  for (int n = 0; n < 12; ++n) children.push_back(Open(("Doc" + std::to_string(n + 1)).c_str()));
  // The active one, the last, takes the ninth place.
  EXPECT_EQ(WindowList(), (List{"&Cascade", "-", "&1 Doc1", "&2 Doc2", "&3 Doc3", "&4 Doc4", "&5 Doc5", "&6 Doc6",
                                "&7 Doc7", "&8 Doc8", "&9 Doc12 *", "&More Windows..."}));
  SendMessageA(frame, WM_COMMAND, kFirstChild + 3, 0);
  Pump();
  EXPECT_EQ(Active(), children[3]);
  // Position 10 is the ninth child's place, after Cascade, the separator and eight children. With
  // Doc4 active, which has a place of its own, Doc9 gets it back.
  EXPECT_EQ(WindowList()[10], "&9 Doc9");

  struct Case {
    const char* name;
    UINT key;
    HWND expected;
  };
  // The order counts: the cancelled case expects Doc4 still active from above, and the second
  // leaves Doc12 active for the check after the loop.
  for (const Case& c : {Case{"Cancel keeps the active one", VK_ESCAPE, children[3]},
                        Case{"the last one, past the ninth", VK_RETURN, children[11]}}) {
    SCOPED_TRACE(c.name);
    std::string caption;
    size_t entries = 0;
    // The box is answered while the command below is still being sent, so the script is started
    // first. The first step looks at the box, the second ends it.
    ModalScript script({[&] {
                          const HWND box = GetActiveWindow();
                          char text[32] = {};
                          GetWindowTextA(box, text, sizeof text);
                          caption = text;
                          const HWND list = GetFocus();
                          entries = static_cast<size_t>(SendMessageA(list, LB_GETCOUNT, 0, 0));
                          // Moves the selection to Doc12 one step before Return confirms it.
                          if (c.key == VK_RETURN) PressKey(VK_END);
                        },
                        [&] { PressKey(c.key); }});
    script.Start();
    // The children's entries use 100 to 108, so 109 is More Windows and not the tenth child.
    SendMessageA(frame, WM_COMMAND, kFirstChild + 9, 0);
    Pump();
    EXPECT_EQ(caption, "Select Window");
    EXPECT_EQ(entries, 12u);
    EXPECT_EQ(Active(), c.expected);
  }
  EXPECT_EQ(WindowList()[10], "&9 Doc12 *");
}

TEST_F(Mdi, AMaximizedChildFillsTheClientAndLendsItsButtonsToTheMenuBar) {
  HWND a = Open("Alpha");
  HWND b = Open("Beta");
  Send(WM_MDIMAXIMIZE, b);
  BOOL maximized = FALSE;
  EXPECT_EQ(Active(&maximized), b);
  EXPECT_TRUE(maximized);
  RECT area;
  GetClientRect(b, &area);
  // It is the client area that matches the whole MDI client; the child's borders and caption fall
  // outside and are clipped.
  EXPECT_TRUE(SameRect(area, RECT{0, 0, kClientWidth, kClientHeight}));

  // A popup item reports its submenu's handle as its id, which is why the Window entry is expected
  // as {0, windowMenu.raw()}.
  auto bar = [&] {
    std::vector<std::pair<uint32_t, UINT>> items;  // picture and command of each item
    for (int i = 0; i < GetMenuItemCount(menuBar); ++i) {
      MENUITEMINFOA info{};
      info.cbSize = sizeof(info);
      info.fMask = MIIM_BITMAP | MIIM_ID;
      GetMenuItemInfoA(menuBar, static_cast<UINT>(i), TRUE, &info);
      items.emplace_back(info.hbmpItem.raw(), info.wID);
    }
    return items;
  };
  using Bar = std::vector<std::pair<uint32_t, UINT>>;
  // The item data of the system item names the window whose icon it shows, so it must change with
  // the active child.
  auto systemItemOwner = [&] {
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_DATA | MIIM_SUBMENU;
    GetMenuItemInfoA(menuBar, 0, TRUE, &info);
    EXPECT_TRUE(info.hSubMenu);
    return HWND{static_cast<uint32_t>(info.dwItemData)};
  };
  const Bar merged{{HBMMENU_SYSTEM.raw(), 0},
                   {0, windowMenu.raw()},
                   {HBMMENU_MBAR_MINIMIZE.raw(), static_cast<UINT>(SC_MINIMIZE)},
                   {HBMMENU_MBAR_RESTORE.raw(), static_cast<UINT>(SC_RESTORE)},
                   {HBMMENU_MBAR_CLOSE.raw(), static_cast<UINT>(SC_CLOSE)}};
  EXPECT_EQ(bar(), merged);
  EXPECT_EQ(systemItemOwner(), b);

  // Activation hands the maximized state on; a new child opens maximized.
  Send(WM_MDIACTIVATE, a);
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_FALSE(IsZoomed(b));
  EXPECT_EQ(bar(), merged);
  EXPECT_EQ(systemItemOwner(), a);
  HWND c = Open("Gamma");
  EXPECT_TRUE(IsZoomed(c));
  EXPECT_FALSE(IsZoomed(a));
  EXPECT_EQ(systemItemOwner(), c);

  Send(WM_MDIRESTORE, c);
  EXPECT_FALSE(IsZoomed(c));
  EXPECT_EQ(bar(), (Bar{{0, windowMenu.raw()}}));
  Send(WM_MDIMAXIMIZE, c);

  // The restore button in the bar reaches the child; the bar is the frame's
  // own again.
  SendMessageA(frame, WM_COMMAND, SC_RESTORE, 0);
  Pump();
  EXPECT_FALSE(IsZoomed(c));
  EXPECT_EQ(bar(), (Bar{{0, windowMenu.raw()}}));

  // Closing a maximized child leaves the next one maximized with the buttons.
  Send(WM_MDIMAXIMIZE, c);
  SendMessageA(frame, WM_COMMAND, SC_CLOSE, 0);
  Pump();
  EXPECT_FALSE(IsWindow(c));
  // Which child follows is left open; what counts is that it is maximized and owns the system
  // item.
  HWND next = Active();
  EXPECT_TRUE(IsZoomed(next));
  EXPECT_EQ(systemItemOwner(), next);
}

TEST_F(Mdi, CascadeAndTilePlaceTheChildrenTopFirst) {
  // A cascade shifts by one caption and one border, so that the caption of the child behind stays
  // visible.
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  struct Case {
    UINT message;
    WPARAM flags;
    int children;
    std::vector<RECT> places;  // for the enabled children from the top of the Z order down
    int disabled = -1;         // which child, in the order they came, is disabled
  };
  // Tiles fill a column downwards before the next begins, and leftovers go to the end: three rows
  // of 400 start at 0, 133 and 266, the last being 134 high, and five children split into columns
  // of 1, 2 and 2. In the cascade of three the top child stands furthest in, at 2 * step, and all
  // are 600 - 2 * step wide.
  const Case cases[] = {
      {WM_MDITILE, MDITILE_VERTICAL, 2, {{0, 0, 300, 400}, {300, 0, 600, 400}}},
      {WM_MDITILE, MDITILE_HORIZONTAL, 3, {{0, 0, 600, 133}, {0, 133, 600, 266}, {0, 266, 600, 400}}},
      {WM_MDITILE,
       MDITILE_VERTICAL,
       4,
       {{0, 0, 300, 200}, {0, 200, 300, 400}, {300, 0, 600, 200}, {300, 200, 600, 400}}},
      {WM_MDITILE,
       MDITILE_VERTICAL,
       5,
       {{0, 0, 200, 400},
        {200, 0, 400, 200},
        {200, 200, 400, 400},
        {400, 0, 600, 200},
        {400, 200, 600, 400}}},
      {WM_MDITILE, MDITILE_VERTICAL | MDITILE_SKIPDISABLED, 3, {{0, 0, 300, 400}, {300, 0, 600, 400}}, 1},
      {WM_MDICASCADE,
       0,
       3,
       {{2 * step, 2 * step, 600, 400}, {step, step, 600 - step, 400 - step}, {0, 0, 600 - 2 * step, 400 - 2 * step}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.message << " of " << c.children);
    std::vector<HWND> children;
    for (int i = 0; i < c.children; ++i) children.push_back(Open("Child"));
    if (c.disabled >= 0) EnableWindow(children[static_cast<size_t>(c.disabled)], FALSE);
    // A maximized child is restored before the others move.
    Send(WM_MDIMAXIMIZE, children.back());
    SendMessageA(client, c.message, c.flags, 0);
    Pump();
    HWND child = GetWindow(client, GW_CHILD);
    for (const RECT& place : c.places) {
      // One step is enough because a case disables at most one child.
      if (child && !IsWindowEnabled(child)) child = GetWindow(child, GW_HWNDNEXT);
      ASSERT_TRUE(child);
      EXPECT_FALSE(IsZoomed(child));
      RECT at = RectInClient(child);
      EXPECT_TRUE(SameRect(at, place)) << at.left << "," << at.top << "," << at.right << "," << at.bottom;
      child = GetWindow(child, GW_HWNDNEXT);
    }
    // Leaves the client empty, so the next case's Z order holds just its own children.
    for (HWND made : children) SendMessageA(client, WM_MDIDESTROY, static_cast<WPARAM>(made.raw()), 0);
  }
  EXPECT_EQ(GetMenu(frame), menuBar);
}

TEST_F(Mdi, IconsLineUpAlongTheBottomAndTilingLeavesTheirRow) {
  HWND a = Open("Alpha");
  HWND b = Open("Beta");
  HWND c = Open("Gamma");
  HWND d = Open("Delta");
  // Beta goes down before Alpha so that the order of minimizing differs from the order of arrival.
  ShowWindow(b, SW_MINIMIZE);
  ShowWindow(a, SW_MINIMIZE);
  Pump();
  int iconWidth = GetSystemMetrics(SM_CXMINIMIZED);
  int iconHeight = GetSystemMetrics(SM_CYMINIMIZED);
  int row = kClientHeight - GetSystemMetrics(SM_CYMINSPACING);
  // In the order the children came, whichever went first.
  EXPECT_TRUE(SameRect(RectInClient(a), RECT{0, row, iconWidth, row + iconHeight}));
  int second = GetSystemMetrics(SM_CXMINSPACING);
  EXPECT_TRUE(SameRect(RectInClient(b), RECT{second, row, second + iconWidth, row + iconHeight}));

  // Tiles end at the top of the icon row instead of at 400. Delta is on top of the Z order and so
  // takes the left one.
  SendMessageA(client, WM_MDITILE, MDITILE_VERTICAL, 0);
  Pump();
  EXPECT_TRUE(SameRect(RectInClient(d), RECT{0, 0, 300, row}));
  EXPECT_TRUE(SameRect(RectInClient(c), RECT{300, 0, 600, row}));

  // A double click on an icon opens it where it was and brings it forward.
  RECT icon;
  GetWindowRect(a, &icon);
  InjectMouseMove(icon.left + 40, icon.top + 8);
  for (bool down : {true, false, true, false}) InjectMouseButton(MouseButton::Left, down, 7000000);
  Pump();
  EXPECT_FALSE(IsIconic(a));
  EXPECT_EQ(Active(), a);
  // Alpha was an icon during the tiling, so it comes back at its default width of 450, not at a
  // tile's 300.
  EXPECT_EQ(RectInClient(a).right - RectInClient(a).left, kClientWidth * 3 / 4);

  // The icons follow the bottom edge when the client is resized, closing up.
  MoveWindow(client, 0, 0, kClientWidth, 300, TRUE);
  Pump();
  EXPECT_TRUE(SameRect(RectInClient(b), RECT{0, 300 - GetSystemMetrics(SM_CYMINSPACING), iconWidth,
                                             300 - GetSystemMetrics(SM_CYMINSPACING) + iconHeight}));
}

TEST_F(Mdi, OnlyTheActiveChildShowsAnActiveCaption) {
  HWND a = Open("Alpha", 0, 0, 250);
  HWND b = Open("Beta", 0, 300, 250);
  // Brings both captions up to date on the screen before their pixels are read.
  for (HWND child : {a, b}) RedrawWindow(child, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  // Samples 60 pixels in from the right edge, just below the top border. The children lie side by
  // side, 0 to 250 and 300 to 550, so neither hides the other's caption.
  auto caption = [](HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    HDC screen = GetDC(nullptr);
    COLORREF color = GetPixel(screen, rect.right - 60, rect.top + GetSystemMetrics(SM_CYFRAME) + 3);
    ReleaseDC(nullptr, screen);
    return color;
  };
  EXPECT_EQ(caption(b), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(caption(a), GetSysColor(COLOR_INACTIVECAPTION));

  // Another window taking activation greys the child's caption with the
  // frame's, and back.
  HWND other = CreateWindowExA(0, "Static", "Other", WS_POPUP | WS_VISIBLE, 0, 0, 5, 5, nullptr, nullptr,
                               nullptr, nullptr);
  Pump();
  EXPECT_EQ(caption(b), GetSysColor(COLOR_INACTIVECAPTION));
  // Beta is still the client's active child, but a repaint must not bring back the active colour
  // while another window has activation.
  RedrawWindow(b, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(caption(b), GetSysColor(COLOR_INACTIVECAPTION));
  SetActiveWindow(frame);
  Pump();
  EXPECT_EQ(caption(b), GetSysColor(COLOR_ACTIVECAPTION));
  DestroyWindow(other);
}

TEST_F(Mdi, NextVisitsEveryChildAndPreviousTakesTheBottomOne) {
  HWND a = Open("Alpha");
  HWND b = Open("Beta");
  HWND c = Open("Gamma");
  std::vector<HWND> visited;
  // The Z order starts as Gamma, Beta, Alpha. Next has to send the child it leaves to the bottom;
  // if it merely raised the following one, the visits would swing between Gamma and Beta and miss
  // Alpha.
  for (int i = 0; i < 3; ++i) {
    Send(WM_MDINEXT, nullptr);
    visited.push_back(Active());
  }
  EXPECT_EQ(visited, (std::vector<HWND>{b, a, c}));
  // A nonzero lParam asks for the previous child. After the full round the Z order is Gamma, Beta,
  // Alpha again, so the bottom one is Alpha.
  Send(WM_MDINEXT, nullptr, 1);
  EXPECT_EQ(Active(), a);
}

TEST_F(Mdi, ControlF6MovesOnAndControlF4Closes) {
  HWND a = Open("Alpha");
  HWND b = Open("Beta");
  struct Case {
    std::vector<UINT> held;
    UINT key;
    bool taken;
  };
  // With two children, next and previous both lead to the other one, so a case shows whether the
  // key was taken, not which way it went.
  const Case cases[] = {
      {{}, VK_F6, false},
      {{VK_SHIFT}, VK_F6, false},
      {{VK_CONTROL}, VK_F4 + 1, false},
      {{VK_CONTROL}, VK_F6, true},
      {{VK_CONTROL, VK_SHIFT}, VK_F6, true},
  };
  for (const Case& c : cases) {
    HWND before = Active();
    for (UINT key : c.held) InjectKey(key, true);
    InjectKey(c.key, true);
    InjectKey(c.key, false);
    for (UINT key : c.held) InjectKey(key, false);
    Pump();
    EXPECT_EQ(Active() != before, c.taken) << c.key;
  }
  InjectKey(VK_CONTROL, true);
  InjectKey(VK_F4, true);
  InjectKey(VK_F4, false);
  InjectKey(VK_CONTROL, false);
  Pump();
  // The number of F6 moves decides which child was active, so the check asks just that one of the
  // two is gone.
  EXPECT_EQ(IsWindow(a) + IsWindow(b), 1);
  // A character message is no key press and must pass through, as must a window that is no MDI
  // client and a null message.
  MSG notKey{client, WM_CHAR, 'x', 0, 0, {}};
  EXPECT_FALSE(TranslateMDISysAccel(client, &notKey));
  EXPECT_FALSE(TranslateMDISysAccel(frame, &notKey));
  EXPECT_FALSE(TranslateMDISysAccel(client, nullptr));
}

TEST_F(Mdi, CreateWindowWithTheChildStyleGoesThroughTheClient) {
  // Only its address matters: a value that the document can be seen to receive unchanged.
  int marker = 0;
  HWND child = CreateWindowExA(WS_EX_MDICHILD, "MdiTestDocument", "Direct", 0, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                               client, nullptr, nullptr, &marker);
  Pump();
  ASSERT_TRUE(child);
  EXPECT_EQ(createdParam, reinterpret_cast<LPARAM>(&marker));
  EXPECT_EQ(Active(), child);
  EXPECT_EQ(GetWindowLongPtrA(child, GWLP_ID), static_cast<LONG_PTR>(kFirstChild));
  // Whatever style it asked for, it has a document window's frame.
  EXPECT_EQ(GetWindowLongA(child, GWL_STYLE) & WS_OVERLAPPEDWINDOW, static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW));
  RECT area = RectInClient(child);
  // The default width applies here just as for a child opened by WM_MDICREATE: 450.
  EXPECT_EQ(area.right - area.left, kClientWidth * 3 / 4);
}

TEST_F(Mdi, RequestsNamingNoChildAreRefused) {
  HWND a = Open("Alpha");
  EXPECT_EQ(SendMessageA(client, WM_MDICREATE, 0, 0), 0);
  MDICREATESTRUCTA unknown{"NoSuchClass", "x", nullptr, 0, 0, 10, 10, 0, 0};
  EXPECT_EQ(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&unknown)), 0);
  // The frame is a real window but no child of this client, so these must neither change the
  // active child nor touch the frame.
  Send(WM_MDIACTIVATE, frame);
  Send(WM_MDIMAXIMIZE, frame);
  Send(WM_MDIDESTROY, frame);
  EXPECT_TRUE(IsWindow(frame));
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(WindowList(), (List{"&Cascade", "-", "&1 Alpha *"}));
  // Outside a client the child procedure is the plain default one.
  EXPECT_EQ(DefMDIChildProcA(frame, WM_GETTEXTLENGTH, 0, 0), 5);
}

TEST_F(Mdi, SettingMenusMovesTheListAndTheButtons) {
  HWND a = Open("Alpha");
  // Maximized first, so that there is a system item and three buttons to move along with the list.
  Send(WM_MDIMAXIMIZE, a);
  HMENU newBar = CreateMenu();
  HMENU newWindow = CreatePopupMenu();
  AppendMenuA(newBar, MF_POPUP, newWindow.raw(), "&Window");
  auto old = HMENU{static_cast<uint32_t>(
      SendMessageA(client, WM_MDISETMENU, static_cast<WPARAM>(newBar.raw()), static_cast<LPARAM>(newWindow.raw())))};
  EXPECT_EQ(old, menuBar);
  EXPECT_EQ(GetMenu(frame), newBar);
  // The old bar is back to its own Window item; the new one holds the system item, Window and
  // three buttons, which makes five.
  EXPECT_EQ(GetMenuItemCount(menuBar), 1);
  EXPECT_EQ(GetMenuItemCount(newBar), 5);
  EXPECT_EQ(WindowList(), (List{"&Cascade"}));
  // The new popup was empty, so the list starts at its first position.
  EXPECT_EQ(ItemText(newWindow, 0), "&1 Alpha");
  // The frame no longer holds the old bar and would not destroy it. Its popup goes with it, so
  // both fields move on to the new menus.
  DestroyMenu(menuBar);
  menuBar = newBar;
  windowMenu = newWindow;
}

}  // namespace
