/*
 * Drives the MDI frame with the messages Windows would send it and reads the effects from real
 * windows and from doubles that record their calls. The plain fixture creates docking sites only
 * when a test calls CreateDocking, while the docking fixture does so in SetUp and puts a bar on
 * the left station. Drag tests follow one path: BeginDockDrag, then WM_MOUSEMOVE and WM_LBUTTONUP
 * sent to the frame in its client coordinates, with the bar's list of moves showing where it was
 * sent. Objects local to a test are taken off the frame or the application before they go out of
 * scope, because both hold plain pointers to them.
 */
#include "framework/core/mdi/MDIFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "framework/core/tests/helpers/DockingDoubles.h"
#include "framework/core/tests/helpers/FrameFixture.h"
#include "framework/core/tests/helpers/WaitFor.h"
#include "platform/commctrl_bars.h"
#include "platform/desktop.h"
#include "platform/mdi.h"
#include "platform/resources.h"

namespace {

// The id whose prompt text the menu test expects; its neighbour 40002 serves there as the id
// without one.
constexpr UINT kPromptId = 40001;
// A private message that Listener records; the delayed-message test uses it as its payload.
constexpr UINT kOpenMdiChild = WM_APP + 7;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A window that logs the messages sent to it, answering 0.
class Listener : public Window {
 public:
  // Size messages are recorded only on request, because creating a window already sends WM_SIZE
  // and would spoil the counts. Anything not recorded takes the normal path through Window.
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    const bool sizes = logSizes && (message == WM_SIZE || message == MsgPageHolderMoved);
    if (message == kOpenMdiChild || message == WM_MOUSEWHEEL || message == MsgNextPage || sizes) {
      received.push_back({message, wParam, lParam});
      return answer;
    }
    return Window::WindowProc(window, message, wParam, lParam);
  }
  struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Received> received;
  // A test sets this to nonzero to play a window that accepts the message, as the parent does in
  // the wheel test.
  LRESULT answer = 0;
  // Pages are told of their size once they exist.
  bool logSizes = false;
};

// Whether a popup menu opened while the action ran; an open one is closed
// with Escape.
bool MenuShownWhile(const std::function<void()>& action) {
  // A popup menu runs its own message loop, so the action does not return while the menu is open.
  // A second thread therefore has to watch for the menu and close it.
  std::atomic<bool> shown{false};
  std::atomic<bool> returned{false};
  std::thread driver([&] {
    WaitFor([&] {
      // "#32768" is the system's window class for popup menus.
      const HWND popup = FindWindowA("#32768", nullptr);
      shown = popup && IsWindowVisible(popup);
      // Also stops once the action has returned, so a case without a menu does not sit out the
      // whole timeout.
      return shown || returned;
    });
    if (shown) {
      // Without the Escape the menu would stay open and the action would never return.
      InjectKey(VK_ESCAPE, true);
      InjectKey(VK_ESCAPE, false);
    }
  });
  action();
  // Set before the join, since the driver may still be waiting for a menu that will not come.
  returned = true;
  driver.join();
  return shown;
}

class MDIFrameTest : public FrameFixture {
 protected:
  // The factory has to be in place first, as CreateDocking makes its sites through it. The layout
  // pass then gives the stations their places.
  void CreateDocking() {
    frame.SetDockingFactory(&factory);
    ASSERT_EQ(frame.CreateDocking(&placement), 0u);
    frame.RecalcLayout();
  }
  SiteDouble* Station(uint32_t side) { return factory.Site(side); }
  // Needs RegisterPlainChild first. The client answers WM_MDICREATE with the new child's handle,
  // or with zero when creation fails.
  HWND OpenChild(int x) {
    MDICREATESTRUCTA create{"MdiPlainChild", "Child", HANDLE(), x, 0, 200, 150, 0, 0};
    return HWND{static_cast<uint32_t>(
        SendMessageA(client.GetHandle(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)))};
  }
  // Children of this class run on the default MDI procedure alone, so the frame is tested with
  // windows that have no object of the framework behind them.
  void RegisterPlainChild() {
    WNDCLASSA plain{};
    plain.lpfnWndProc = &DefMDIChildProcA;
    plain.hInstance = GetModuleHandleA(nullptr);
    plain.lpszClassName = "MdiPlainChild";
    RegisterClassA(&plain);
  }

  DockingFactoryDouble factory;
  PlacementDouble placement;
};

// The stations are 20 thick. Top and bottom take the full width, left and right fill the height
// between them, and the client gets the rest. In an area of 400 by 300 the left station is 0,20 to
// 20,280 and the client 20,20 to 380,280.
TEST_F(MDIFrameTest, StationsOnFourSidesFrameTheClientAndModeOneShowsTheAlternateClient) {
  CreateDocking();
  Listener alternate;
  ASSERT_EQ(alternate.Create("Pavix.RedrawHV", "", WS_CHILD, 0, 0, 0, 10, 10, frame.GetHandle(), nullptr, 0), 0u);
  frame.SetAltClient(&alternate);
  RECT area{};
  GetClientRect(frame.GetHandle(), &area);
  const int w = area.right;
  const int h = area.bottom;
  struct Case {
    int32_t mode;
    HWND shown;
    HWND hidden;
  };
  for (const Case& c : {Case{0, client.GetHandle(), alternate.GetHandle()},
                        Case{1, alternate.GetHandle(), client.GetHandle()}}) {
    frame.SetClientMode(c.mode);
    // Repeats the current size to make the frame lay itself out again under the new mode.
    SendMessageA(frame.GetHandle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(w, h));
    EXPECT_TRUE(SameRect(ClientRectOf(Station(kSiteTop)->window), RECT{0, 0, w, 20}));
    EXPECT_TRUE(SameRect(ClientRectOf(Station(kSiteBottom)->window), RECT{0, h - 20, w, h}));
    EXPECT_TRUE(SameRect(ClientRectOf(Station(kSiteLeft)->window), RECT{0, 20, 20, h - 20}));
    EXPECT_TRUE(SameRect(ClientRectOf(Station(kSiteRight)->window), RECT{w - 20, 20, w, h - 20}));
    EXPECT_TRUE(SameRect(ClientRectOf(c.shown), RECT{20, 20, w - 20, h - 20})) << c.mode;
    EXPECT_TRUE(IsWindowVisible(c.shown)) << c.mode;
    EXPECT_FALSE(IsWindowVisible(c.hidden)) << c.mode;
  }
  // The alternate client is a local object, so the frame must let go of it before it is destroyed.
  frame.SetAltClient(nullptr);
}

TEST_F(MDIFrameTest, SitesAreIndexedInSideOrderAndPlacementsLoadAndSaveUnderTheApplicationKey) {
  CreateDocking();
  // The index order is left, right, top, bottom, floating. It differs from the order in which the
  // stations are destroyed further down, so neither can be derived from the other.
  EXPECT_EQ(frame.GetSiteIndex(kSiteLeft), 0);
  EXPECT_EQ(frame.GetSiteIndex(kSiteRight), 1);
  EXPECT_EQ(frame.GetSiteIndex(kSiteTop), 2);
  EXPECT_EQ(frame.GetSiteIndex(kSiteBottom), 3);
  EXPECT_EQ(frame.GetSiteIndex(kSiteFloating), 4);
  EXPECT_EQ(placement.calls, std::vector<std::string>{"load CorvTest"});
  frame.CloseFrame();
  // The load belongs to CreateDocking and the save to CloseFrame, one of each.
  EXPECT_EQ(placement.calls, (std::vector<std::string>{"load CorvTest", "save CorvTest"}));
  EXPECT_EQ(factory.destroyedSides, (std::vector<uint32_t>{kSiteTop, kSiteBottom, kSiteLeft, kSiteRight}));
  EXPECT_TRUE(factory.made.empty());
  EXPECT_EQ(frame.GetSiteCount(), 0);
  // With no sites left the lookup answers -1 instead of an index.
  EXPECT_EQ(frame.GetSiteIndex(kSiteTop), -1);
}

TEST_F(MDIFrameTest, KeepHiddenHoldsTheFrameBackUntilClearedThenShowsItAndTheShownFloatingWindows) {
  CreateDocking();
  SiteDouble* floating = Station(kSiteFloating);
  // The last argument is the window's own shown flag. It decides which of the two floating windows
  // appears together with the frame.
  DockWinDouble marked(kDockKindTool, "Marked", TRUE);
  DockWinDouble unmarked(kDockKindTool, "Unmarked", FALSE);
  for (DockWinDouble* window : {&marked, &unmarked}) {
    floating->hosted.push_back(window);
    window->site = floating;
    window->window = CreateWindowExA(0, "Pavix.RedrawHV", "", WS_POPUP, 0, 0, 50, 50, HWND(), HMENU(), HINSTANCE(),
                                     nullptr);
  }
  // The frame starts out hidden, so that the SW_SHOW below is a real attempt to show it, which the
  // hidden flag has to stop.
  ShowWindow(frame.GetHandle(), SW_HIDE);
  frame.SetHidden(TRUE);
  ShowWindow(frame.GetHandle(), SW_SHOW);
  EXPECT_FALSE(IsWindowVisible(frame.GetHandle()));
  // Clearing the flag shows the frame by itself; no further ShowWindow is needed.
  frame.SetHidden(FALSE);
  EXPECT_TRUE(IsWindowVisible(frame.GetHandle()));
  EXPECT_TRUE(IsWindowVisible(marked.window));
  EXPECT_FALSE(IsWindowVisible(unmarked.window));
}

// Both messages have the same delay, so their timers run at the same time and must be told apart
// by id. A shared id would make the second replace the first.
TEST_F(MDIFrameTest, TwoDelayedMessagesAreEachSentOnceToTheirOwnWindowNeverOnTheFramesOwnTimer) {
  Listener first;
  Listener second;
  for (Listener* window : {&first, &second}) {
    ASSERT_EQ(window->Create("Pavix.RedrawHV", "", WS_POPUP, 0, 0, 0, 10, 10, HWND(), nullptr, 0), 0u);
  }
  ASSERT_EQ(frame.PostDelayed(5, first.GetHandle(), kOpenMdiChild, 1, 10), 0u);
  ASSERT_EQ(frame.PostDelayed(5, second.GetHandle(), kOpenMdiChild, 2, 20), 0u);
  // Ends as soon as both have arrived and gives up after 500 rounds of 2 ms, about a second at the
  // least.
  for (int i = 0; i < 500 && (first.received.empty() || second.received.empty()); ++i) {
    Sleep(2);
    PumpMessages();
  }
  // The extra wait gives a timer that was not stopped the chance to fire again, which would show
  // up as a second entry.
  Sleep(30);
  PumpMessages();
  ASSERT_EQ(first.received.size(), 1u);
  ASSERT_EQ(second.received.size(), 1u);
  EXPECT_EQ(first.received[0].wParam, 1u);
  EXPECT_EQ(second.received[0].lParam, 20);
  ASSERT_EQ(frame.timerIds.size(), 2u);
  EXPECT_NE(frame.timerIds[0], frame.timerIds[1]);
  // A delayed message on the frame's own id would take over that timer.
  for (const UINT_PTR id : frame.timerIds) EXPECT_NE(id, kFrameOwnTimerId);
  // A timer that is not a delayed message's is left to the derived frame.
  EXPECT_FALSE(frame.OnTimer(frame.timerIds[0]));
}

TEST_F(MDIFrameTest, AWheelTurnWithCtrlGoesToTheFocusWindowAndOnToItsParentWhenRefused) {
  Listener parent;
  Listener focus;
  ASSERT_EQ(parent.Create("Pavix.RedrawHV", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 100, 100, frame.GetHandle(), nullptr,
                          0),
            0u);
  ASSERT_EQ(focus.Create("Pavix.RedrawHV", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 50, 50, parent.GetHandle(), nullptr, 0),
            0u);
  // The focus window keeps its answer 0 and so refuses the turn; the parent accepts it, and its 1
  // is what ForwardWheel returns.
  parent.answer = 1;
  SetFocus(focus.GetHandle());
  // ForwardWheel is given only the distance and the position, so the Ctrl state has to come from
  // the keyboard. Pumping lets the thread's key state take in the injected press.
  InjectKey(VK_CONTROL, true);
  PumpMessages();
  EXPECT_EQ(frame.ForwardWheel(120, MAKELPARAM(5, 6)), 1);
  InjectKey(VK_CONTROL, false);
  PumpMessages();
  for (Listener* window : {&focus, &parent}) {
    ASSERT_EQ(window->received.size(), 1u);
    EXPECT_EQ(LOWORD(window->received[0].wParam), MK_CONTROL);
    // The high word is signed, as a turn towards the user is negative; the cast restores the sign
    // that HIWORD drops.
    EXPECT_EQ(static_cast<int16_t>(HIWORD(window->received[0].wParam)), 120);
    EXPECT_EQ(window->received[0].lParam, MAKELPARAM(5, 6));
  }
}

TEST_F(MDIFrameTest, WindowCommandsArrangeTheChildren) {
  RegisterPlainChild();
  const HWND a = OpenChild(0);
  const HWND b = OpenChild(30);
  ASSERT_TRUE(a && b);
  RECT area{};
  GetClientRect(client.GetHandle(), &area);
  struct Case {
    UINT command;
    bool sideBySide;
  };
  // Tiling horizontally stacks the children, so they share a left edge. Tiling vertically puts
  // them side by side, so they share a top edge.
  for (const Case& c : {Case{kCmdTileHorizontally, false}, Case{kCmdTileVertically, true}}) {
    SendMessageA(frame.GetHandle(), WM_COMMAND, c.command, 0);
    RECT ra{}, rb{};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    EXPECT_EQ(ra.top == rb.top, c.sideBySide) << c.command;
    EXPECT_EQ(ra.left == rb.left, !c.sideBySide) << c.command;
  }
  UnregisterClassA("MdiPlainChild", GetModuleHandleA(nullptr));
}

TEST_F(MDIFrameTest, NextPaneGoesToTheCurrentModelessDialogWhenThereIsOne) {
  RegisterPlainChild();
  const HWND a = OpenChild(0);
  const HWND b = OpenChild(30);
  // Read before the command, so the test does not depend on which of the two children starts out
  // active.
  const HWND active = HWND{static_cast<uint32_t>(SendMessageA(client.GetHandle(), WM_MDIGETACTIVE, 0, 0))};
  SendMessageA(frame.GetHandle(), WM_COMMAND, kCmdNextPane, 0);
  const HWND next = HWND{static_cast<uint32_t>(SendMessageA(client.GetHandle(), WM_MDIGETACTIVE, 0, 0))};
  EXPECT_NE(active, next);
  EXPECT_TRUE(next == a || next == b);
  Listener panel;
  ASSERT_EQ(panel.Create("Pavix.RedrawHV", "", WS_POPUP, 0, 0, 0, 10, 10, HWND(), nullptr, 0), 0u);
  // While a modeless dialog is current, the pane commands turn its pages instead of switching
  // children. Going back arrives as lParam 1, and the active child stays the same.
  application.currentModeless = panel.GetHandle();
  SendMessageA(frame.GetHandle(), WM_COMMAND, kCmdPreviousPane, 0);
  // Cleared before the checks, because a failing ASSERT leaves the test at once and the
  // application would keep the handle of a destroyed window.
  application.currentModeless = HWND();
  ASSERT_EQ(panel.received.size(), 1u);
  EXPECT_EQ(panel.received[0].message, MsgNextPage);
  EXPECT_EQ(panel.received[0].lParam, 1);
  EXPECT_EQ(HWND{static_cast<uint32_t>(SendMessageA(client.GetHandle(), WM_MDIGETACTIVE, 0, 0))}, next);
  UnregisterClassA("MdiPlainChild", GetModuleHandleA(nullptr));
}

TEST_F(MDIFrameTest, TheFramesFocusGoesToTheActiveChild) {
  RegisterPlainChild();
  OpenChild(0);
  const HWND second = OpenChild(30);
  // Takes the focus away first, so that finding it on the child can only be the frame's doing.
  SetFocus(HWND());
  SendMessageA(frame.GetHandle(), WM_SETFOCUS, 0, 0);
  // The child created last is the active one.
  EXPECT_EQ(GetFocus(), second);
  UnregisterClassA("MdiPlainChild", GetModuleHandleA(nullptr));
}

TEST_F(MDIFrameTest, AMenuPromptShowsItsTextUpToTheFirstLineFeed) {
  SendMessageA(frame.GetHandle(), WM_MENUSELECT, MAKEWPARAM(kPromptId, 0), 0);
  EXPECT_EQ(status.Last(), "Opens a picture");
  // An id without a prompt must empty the status text, or the last item's prompt would stay on
  // display.
  SendMessageA(frame.GetHandle(), WM_MENUSELECT, MAKEWPARAM(40002, 0), 0);
  EXPECT_EQ(status.Last(), "");
  frame.SetStatusReady();
  EXPECT_EQ(status.Last(), "Ready");
}

TEST_F(MDIFrameTest, PickingTheSecondRecentFileOpensACopyOfItsPath) {
  // The newest file heads the list. Adding second.png before first.png therefore puts it in second
  // place, which the id one past the first refers to.
  frame.AddRecentFile("/pictures/second.png");
  frame.AddRecentFile("/pictures/first.png");
  SendMessageA(frame.GetHandle(), WM_COMMAND, kRecentFileFirstId + 1, 0);
  ASSERT_EQ(frame.opened.size(), 1u);
  // The handler reordered the list before it read the path.
  EXPECT_EQ(frame.opened[0], "/pictures/second.png");
  String path;
  EXPECT_EQ(frame.GetRecentFile(1, path), 0u);
  EXPECT_STREQ(path.c_str(), "/pictures/second.png");
  // A place past the end is reported by a status of its own.
  EXPECT_EQ(frame.GetRecentFile(9, path), kStatusNoRecentFile);
  // An id past the list opens nothing.
  SendMessageA(frame.GetHandle(), WM_COMMAND, kRecentFileFirstId + 15, 0);
  EXPECT_EQ(frame.opened.size(), 1u);
}

TEST_F(MDIFrameTest, InitMenuRebuildsTheRecentFilesInsideTheFileMenu) {
  frame.AddRecentFile("/pictures/a.png");
  // The list is rebuilt when the menu bar is about to open, so a file added earlier shows up
  // without any other update.
  SendMessageA(frame.GetHandle(), WM_INITMENU, static_cast<WPARAM>(menuBar.raw()), 0);
  char text[260] = {};
  GetMenuStringA(fileMenu, kRecentFileFirstId, text, sizeof(text), MF_BYCOMMAND);
  // Looks for the name within the text, which leaves the rest of the entry's wording open.
  EXPECT_NE(std::string(text).find("a.png"), std::string::npos) << text;
}

// Answers 2 (checked, disabled) for command 300 and has no state for 301.
class ToolbarStates : public CmdTarget {
 public:
  int32_t QueryState(uint32_t command, uint32_t) override { return command == 300 ? 2 : -1; }
};

// The frame knows a toolbar only through this interface, so a bare control wrapped here is enough
// for it.
class ToolbarDouble : public IFrameToolbar {
 public:
  explicit ToolbarDouble(HWND control) : control(control) {}
  HWND GetToolbarControl() const override { return control; }
  HWND control;
};

TEST_F(MDIFrameTest, TheTickUpdatesTheButtonsOfEveryToolbarOfTheFrame) {
  // Registers the toolbar window class, without which the creation below would fail.
  InitCommonControls();
  std::vector<HWND> controls;
  for (int bar = 0; bar < 2; ++bar) {
    const HWND control = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD, 0, 0, 200, 30, frame.GetHandle(),
                                         HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(control);
    // The control must know the size of the button structure before buttons are added.
    SendMessageA(control, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBBUTTON buttons[2] = {};
    for (int i = 0; i < 2; ++i) {
      buttons[i].iBitmap = -1;
      buttons[i].idCommand = 300 + i;
      // Both buttons start enabled and wrapped. The wrap bit is there to show that an update
      // changes only the bits it is meant to change.
      buttons[i].fsState = TBSTATE_ENABLED | TBSTATE_WRAP;
    }
    SendMessageA(control, TB_ADDBUTTONSA, 2, reinterpret_cast<LPARAM>(buttons));
    controls.push_back(control);
  }
  ToolbarDouble first(controls[0]);
  ToolbarDouble second(controls[1]);
  frame.AddToolbar(&first);
  frame.AddToolbar(&second);
  ToolbarStates states;
  application.SetCommandStates(&states);
  frame.InitFrame();
  // The one call has to reach both toolbars, which is why the loop below looks at two controls.
  EXPECT_EQ(states.UpdateToolbars(), 0u);
  for (const HWND control : controls) {
    for (const int id : {300, 301}) {
      TBBUTTONINFOA info{};
      info.cbSize = sizeof(info);
      info.dwMask = TBIF_STATE;
      SendMessageA(control, TB_GETBUTTONINFOA, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&info));
      // Button 300 gains the check and loses the enabled bit. Button 301, for which there is no
      // state, stays as it was created, and both keep the wrap bit.
      const BYTE expected = id == 300 ? TBSTATE_CHECKED | TBSTATE_WRAP : TBSTATE_ENABLED | TBSTATE_WRAP;
      EXPECT_EQ(info.fsState & (TBSTATE_CHECKED | TBSTATE_ENABLED | TBSTATE_WRAP), expected) << id;
    }
  }
  frame.RemoveToolbar(&second);
  // Removing a toolbar that is already off the list must not take another one with it, so the
  // count stays at 1.
  frame.RemoveToolbar(&second);
  EXPECT_EQ(frame.GetToolbarCount(), 1);
  frame.CloseFrame();
  // Closing the frame must also clear the pointer by which the command states find their toolbars,
  // since they can outlive it.
  EXPECT_EQ(states.GetToolbarSource(), nullptr);
  application.SetCommandStates(nullptr);
}

TEST_F(MDIFrameTest, TheClientsMenuOpensOverTheEmptyWorkspaceOnly) {
  RegisterPlainChild();
  const HWND child = OpenChild(0);
  ASSERT_TRUE(child);
  RECT childRect{};
  GetWindowRect(child, &childRect);
  RECT clientRect{};
  GetWindowRect(client.GetHandle(), &clientRect);
  struct Case {
    POINT point;
    bool menu;
  };
  // WM_CONTEXTMENU carries screen coordinates, hence the window rectangles. The first point lies
  // 10 pixels inside the client's bottom right corner, clear of the child; the second lies well
  // within the child.
  const Case cases[] = {{POINT{clientRect.right - 10, clientRect.bottom - 10}, true},
                        {POINT{childRect.left + 40, childRect.top + 60}, false}};
  for (const Case& c : cases) {
    const bool shown = MenuShownWhile([&] {
      SendMessageA(client.GetHandle(), WM_CONTEXTMENU, static_cast<WPARAM>(client.GetHandle().raw()),
                   MAKELPARAM(c.point.x, c.point.y));
    });
    EXPECT_EQ(shown, c.menu) << c.point.x;
  }
  UnregisterClassA("MdiPlainChild", GetModuleHandleA(nullptr));
}

// Starts each test with all sites created and one shown bar on the left station, 20 wide and 60
// high, at 0,40.
class MDIFrameDockingTest : public MDIFrameTest {
 protected:
  void SetUp() override {
    MDIFrameTest::SetUp();
    // Comes before the bar is placed, because the left station does not exist until then.
    CreateDocking();
    bar.Place(Station(kSiteLeft), 0, 40, 20, 60);
    frame.AddDockWin(&bar);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the bar leaves the frame before the base fixture is torn down.
    frame.RemoveDockWin(&bar);
    MDIFrameTest::TearDown();
  }
  LPARAM At(POINT client) { return MAKELPARAM(client.x, client.y); }
  // Drag messages go to the frame, so a point given inside another window is converted to the
  // frame's client coordinates.
  POINT FramePointOf(HWND window, POINT point) {
    MapWindowPoints(window, frame.GetHandle(), &point, 1);
    return point;
  }

  DockWinDouble bar{kDockKindBar, "Bar", TRUE};
};

TEST_F(MDIFrameDockingTest, DragWithCtrlHeldEndsFloatingAtThePointer) {
  frame.BeginDockDrag(&bar, POINT{5, 15});
  EXPECT_EQ(bar.remembered, 1);
  EXPECT_EQ(Station(kSiteTop)->dragsBegun, 1);
  // Chosen over a station that would accept the bar, so floating can only be the effect of Ctrl.
  const POINT target{200, 8};  // over the top station
  SendMessageA(frame.GetHandle(), WM_MOUSEMOVE, MK_CONTROL | MK_LBUTTON, At(target));
  ASSERT_FALSE(bar.moves.empty());
  EXPECT_EQ(bar.moves.back().site, Station(kSiteFloating));
  POINT screen = target;
  // Moves are given in screen coordinates, while the mouse message had them relative to the frame.
  ClientToScreen(frame.GetHandle(), &screen);
  EXPECT_EQ(bar.moves.back().point.x, screen.x);
  EXPECT_EQ(bar.moves.back().point.y, screen.y);
  // The grab point is kept as a fraction of the window's size: 5 of 20 across and 15 of 60 down, a
  // quarter each way. That way it still fits when the window changes its size on docking or
  // floating.
  EXPECT_DOUBLE_EQ(bar.moves.back().grabX, 5.0 / 20.0);
  EXPECT_DOUBLE_EQ(bar.moves.back().grabY, 15.0 / 60.0);
  SendMessageA(frame.GetHandle(), WM_LBUTTONUP, 0, At(target));
  EXPECT_EQ(frame.GetDragState(), 0);
  EXPECT_EQ(bar.dragsEnded, 1);
  EXPECT_EQ(status.Last(), "Ready");
  // The end of the drag must give the mouse back, or the frame would go on receiving other
  // windows' input.
  EXPECT_NE(GetCapture(), frame.GetHandle());
}

TEST_F(MDIFrameDockingTest, WithoutCtrlTheWindowDocksToTheSiteUnderThePointer) {
  frame.BeginDockDrag(&bar, POINT{5, 5});
  // The same point as in the Ctrl test, this time without the key, so the top station takes the
  // bar.
  SendMessageA(frame.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(POINT{200, 8}));
  ASSERT_FALSE(bar.moves.empty());
  EXPECT_EQ(bar.moves.back().site, Station(kSiteTop));
  SendMessageA(frame.GetHandle(), WM_LBUTTONUP, 0, At(POINT{200, 8}));
}

// The drag state goes from 0 to 1 at the press and to 3 once the pointer leaves a small square
// around the starting point. Until then a release counts as a plain click, with no move and no end
// of a drag reported.
TEST_F(MDIFrameDockingTest, APressWithoutAMoveBeyondTwoPixelsMovesNothingAndShowsReady) {
  const POINT start = FramePointOf(bar.window, POINT{5, 5});
  frame.BeginDockDrag(&bar, POINT{5, 5});
  // Offsets of -2 and +1 are still inside the square in both directions; +2 is the first one
  // outside.
  for (const POINT p : {POINT{start.x + 1, start.y - 2}, POINT{start.x - 2, start.y + 1}}) {
    SendMessageA(frame.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(p));
  }
  EXPECT_EQ(frame.GetDragState(), 1);
  SendMessageA(frame.GetHandle(), WM_LBUTTONUP, 0, At(start));
  EXPECT_TRUE(bar.moves.empty());
  EXPECT_EQ(bar.dragsEnded, 0);
  EXPECT_EQ(status.Last(), "Ready");
  // The right edge of the slop square lies outside it.
  frame.BeginDockDrag(&bar, POINT{5, 5});
  SendMessageA(frame.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(POINT{start.x + 2, start.y}));
  EXPECT_EQ(frame.GetDragState(), 3);
  SendMessageA(frame.GetHandle(), WM_LBUTTONUP, 0, At(start));
}

TEST_F(MDIFrameDockingTest, OverASiteWithoutRoomTheCursorSaysNoAndTheStatusBarWhy) {
  // The refusal has three effects: the "no" cursor, the reason in the status bar, and the bar
  // floating instead of docking.
  Station(kSiteTop)->room = FALSE;
  frame.BeginDockDrag(&bar, POINT{5, 5});
  SendMessageA(frame.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(POINT{200, 8}));
  EXPECT_EQ(GetCursor(), LoadCursorA(HINSTANCE(), IDC_NO));
  EXPECT_EQ(status.Last(), "Not enough room to dock window there.");
  ASSERT_FALSE(bar.moves.empty());
  EXPECT_EQ(bar.moves.back().site, Station(kSiteFloating));
  // Back over a site with room the dragged window shows its hint.
  SendMessageA(frame.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(POINT{8, 200}));
  EXPECT_EQ(GetCursor(), LoadCursorA(HINSTANCE(), IDC_ARROW));
  EXPECT_GT(bar.hints, 0);
  SendMessageA(frame.GetHandle(), WM_LBUTTONUP, 0, At(POINT{8, 200}));
}

TEST_F(MDIFrameDockingTest, AWindowWithoutWidthOrHeightIsGrabbedAtItsCorner) {
  // With no width or height the grab fraction would be 0 divided by 0, which is not a number and
  // equals nothing. The expected 0.0 shows that this case is handled separately.
  SetWindowPos(bar.window, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
  frame.BeginDockDrag(&bar, POINT{0, 0});
  SendMessageA(frame.GetHandle(), WM_MOUSEMOVE, MK_CONTROL, At(POINT{300, 300}));
  ASSERT_FALSE(bar.moves.empty());
  EXPECT_EQ(bar.moves.back().grabX, 0.0);
  EXPECT_EQ(bar.moves.back().grabY, 0.0);
  SendMessageA(frame.GetHandle(), WM_LBUTTONUP, 0, 0);
}

TEST_F(MDIFrameDockingTest, DockToSideTakesTheLastSideBitAndFailsWithoutAStation) {
  // Two side bits are set at once. Bottom wins over top, and the window is moved once, not once
  // for each bit.
  EXPECT_EQ(frame.DockToSide(kSiteTop | kSiteBottom, &bar, 3, 4, 0), 0u);
  ASSERT_EQ(bar.moves.size(), 1u);
  EXPECT_EQ(bar.moves[0].site, Station(kSiteBottom));
  POINT expected{3, 4};
  // The 3,4 is relative to the station, while the recorded move is in screen coordinates.
  ClientToScreen(Station(kSiteBottom)->window, &expected);
  EXPECT_EQ(bar.moves[0].point.x, expected.x);
  // No side bit at all means floating, which is not an error.
  EXPECT_EQ(frame.DockToSide(0, &bar, 0, 0, 0), 0u);
  EXPECT_EQ(bar.moves[1].site, Station(kSiteFloating));
  frame.CloseFrame();
  // After CloseFrame there is no station to dock to, so the call fails instead of using a
  // destroyed one.
  EXPECT_EQ(frame.DockToSide(kSiteLeft, &bar, 0, 0, 0), kStatusFailed);
}

// Ids count within a kind, not over the whole list. The fixture's bar and "Tools" get the first
// two bar ids although "Layers" was added between them, and "Layers" gets the first tool window
// id.
TEST_F(MDIFrameDockingTest, DockWindowMenusListBarsAndToolWindowsCheckedWhenShownAndToggleThem) {
  DockWinDouble tool(kDockKindTool, "Layers", FALSE);
  DockWinDouble second(kDockKindBar, "Tools", FALSE);
  frame.AddDockWin(&tool);
  frame.AddDockWin(&second);
  const HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(MDIFrame::kClientMenu));
  ASSERT_TRUE(menu);
  const HMENU popup = GetSubMenu(menu, 0);
  frame.FillDockWinMenus(popup);
  // In this popup, entry 0 is the submenu for bars and entry 1 the one for tool windows.
  const HMENU bars = GetSubMenu(popup, 0);
  const HMENU pages = GetSubMenu(popup, 1);
  ASSERT_EQ(GetMenuItemCount(bars), 2);
  ASSERT_EQ(GetMenuItemCount(pages), 1);
  EXPECT_EQ(GetMenuItemID(bars, 1), kCmdDockWinFirst + 1);
  EXPECT_EQ(GetMenuItemID(pages, 0), kCmdPageWinFirst);
  EXPECT_TRUE(GetMenuState(bars, kCmdDockWinFirst, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(bars, kCmdDockWinFirst + 1, MF_BYCOMMAND) & MF_CHECKED);
  char text[64] = {};
  GetMenuStringA(pages, 0, text, sizeof(text), MF_BYPOSITION);
  EXPECT_STREQ(text, "Layers");
  DestroyMenu(menu);
  // Both windows start hidden, so one command each must show them.
  SendMessageA(frame.GetHandle(), WM_COMMAND, kCmdDockWinFirst + 1, 0);
  SendMessageA(frame.GetHandle(), WM_COMMAND, kCmdPageWinFirst, 0);
  EXPECT_TRUE(second.shown);
  EXPECT_TRUE(tool.shown);
  // Only one tool window is registered, so the second id has no window and the command fails.
  EXPECT_EQ(frame.OnDockWinCommand(kCmdPageWinFirst + 1), kStatusFailed);
  EXPECT_EQ(frame.RemoveDockWin(&tool), 0u);
  EXPECT_EQ(frame.RemoveDockWin(&tool), kStatusFailed);
  // The window is local to this test and must be off the frame's list before it goes.
  frame.RemoveDockWin(&second);
}

TEST_F(MDIFrameDockingTest, AnEmptyDockWindowListKeepsItsPlaceholderAndFillsOnceAWindowOfItsKindExists) {
  // Hides the fixture's bar of the same name, which stays registered too. Both are bars, so the
  // list of tool windows is still empty.
  DockWinDouble bar(kDockKindBar, "Tools", TRUE);
  frame.AddDockWin(&bar);
  const HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(MDIFrame::kClientMenu));
  ASSERT_TRUE(menu);
  const HMENU popup = GetSubMenu(menu, 0);
  const HMENU pages = GetSubMenu(popup, 1);
  frame.FillDockWinMenus(popup);
  // A submenu without windows keeps one greyed entry instead of becoming empty. It carries the
  // first id, so a later fill can replace it.
  ASSERT_EQ(GetMenuItemCount(pages), 1);
  EXPECT_EQ(GetMenuItemID(pages, 0), kCmdPageWinFirst);
  EXPECT_TRUE(GetMenuState(pages, 0, MF_BYPOSITION) & MF_GRAYED);
  char text[64] = {};
  GetMenuStringA(pages, 0, text, sizeof(text), MF_BYPOSITION);
  EXPECT_STREQ(text, "PageWin First");
  DockWinDouble tool(kDockKindTool, "Layers", TRUE);
  frame.AddDockWin(&tool);
  frame.FillDockWinMenus(popup);
  // Still one entry: the window has taken the placeholder's place and not been added after it.
  ASSERT_EQ(GetMenuItemCount(pages), 1);
  EXPECT_FALSE(GetMenuState(pages, 0, MF_BYPOSITION) & MF_GRAYED);
  GetMenuStringA(pages, 0, text, sizeof(text), MF_BYPOSITION);
  EXPECT_STREQ(text, "Layers");
  frame.RemoveDockWin(&tool);
  // Filling works both ways, so the greyed placeholder returns when the last window of the kind
  // has gone.
  frame.FillDockWinMenus(popup);
  EXPECT_TRUE(GetMenuState(pages, 0, MF_BYPOSITION) & MF_GRAYED);
  DestroyMenu(menu);
  frame.RemoveDockWin(&bar);
}

TEST_F(MDIFrameDockingTest, ActivationReachesEverySite) {
  SendMessageA(frame.GetHandle(), WM_ACTIVATE, WA_CLICKACTIVE, 0);
  SendMessageA(frame.GetHandle(), WM_ACTIVATEAPP, FALSE, 0);
  for (SiteDouble* site : factory.made) {
    // Earlier messages may have left entries as well, so only the last two are compared: active
    // from WM_ACTIVATE, then inactive from WM_ACTIVATEAPP.
    ASSERT_GE(site->activeStates.size(), 2u);
    EXPECT_TRUE(site->activeStates[site->activeStates.size() - 2]);
    EXPECT_FALSE(site->activeStates.back());
  }
  // Enabling the frame makes the sites active again after the application was deactivated.
  SendMessageA(frame.GetHandle(), WM_ENABLE, TRUE, 0);
  for (SiteDouble* site : factory.made) EXPECT_TRUE(site->activeStates.back());
  EXPECT_GT(factory.pageMenuEnds, 0);
}

TEST_F(MDIFrameDockingTest, FloatingFramesAreFoundByIdAndByPageAndTheirPagesFollowMovesOfTheHolder) {
  const int32_t sites = frame.GetSiteCount();
  // The factory double makes the holder, so the cast to the double's type is valid and gives
  // access to its window and its pages.
  auto* holder = static_cast<PageHolderDouble*>(frame.CreateFloatFrame(7));
  ASSERT_TRUE(holder);
  EXPECT_EQ(frame.GetSiteCount(), sites + 1);
  EXPECT_EQ(frame.FindFloatFrame(7), holder);
  EXPECT_EQ(frame.FindFloatFrame(8), nullptr);
  Listener first;
  Listener second;
  for (Listener* page : {&first, &second}) {
    ASSERT_EQ(page->Create("Pavix.RedrawHV", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 80, 60, holder->window, nullptr, 0),
              0u);
    holder->pages.push_back(page->GetHandle());
    // Switched on after creation, so the WM_SIZE that comes with creating the page is not counted.
    page->logSizes = true;
  }
  IPageHolder* found = nullptr;
  int32_t index = -1;
  EXPECT_EQ(frame.FindPageHolder(second.GetHandle(), &found, &index), 0u);
  EXPECT_EQ(found, holder);
  EXPECT_EQ(index, 1);
  // The frame's own window is no page. The failed search must also reset both results, which still
  // hold the holder and index 1 from the search before.
  EXPECT_EQ(frame.FindPageHolder(frame.GetHandle(), &found, &index), kStatusFailed);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(index, 0);

  // Both pages are told their own size, 80 by 60, although nothing has changed it.
  frame.RelayoutFloatFrames();
  for (Listener* page : {&first, &second}) {
    ASSERT_EQ(page->received.size(), 1u);
    EXPECT_EQ(page->received[0].message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(page->received[0].lParam, MAKELPARAM(80, 60));
    page->received.clear();
  }
  // A dragged holder tells its shown page where it went.
  frame.BeginDockDrag(holder, POINT{10, 10});
  SendMessageA(frame.GetHandle(), WM_MOUSEMOVE, MK_CONTROL, At(POINT{100, 100}));
  SendMessageA(frame.GetHandle(), WM_LBUTTONUP, 0, At(POINT{100, 100}));
  // The size comes before the notice of the move, and only the first page, the one shown, hears of
  // either.
  ASSERT_EQ(first.received.size(), 2u);
  EXPECT_EQ(first.received[0].message, static_cast<UINT>(WM_SIZE));
  EXPECT_EQ(first.received[1].message, MsgPageHolderMoved);
  EXPECT_EQ(first.received[1].wParam, 0u);
  EXPECT_EQ(first.received[1].lParam, MAKELPARAM(80, 60));
  EXPECT_TRUE(second.received.empty());

  frame.DestroyFloatFrame(holder);
  // A floating frame counts as a site of its own, so destroying it brings the count back to where
  // it began.
  EXPECT_EQ(frame.GetSiteCount(), sites);
  EXPECT_EQ(frame.FindFloatFrame(7), nullptr);
}

TEST_F(MDIFrameDockingTest, TheFramesMenuOpensOverADockSiteUnlessAWindowHoldsTheMouse) {
  RECT top{};
  GetWindowRect(Station(kSiteTop)->window, &top);
  // The middle of the top station, in the screen coordinates that WM_CONTEXTMENU carries.
  const LPARAM overTop = MAKELPARAM((top.left + top.right) / 2, (top.top + top.bottom) / 2);
  const auto send = [&] { SendMessageA(frame.GetHandle(), WM_CONTEXTMENU, 0, overTop); };
  EXPECT_TRUE(MenuShownWhile(send));
  // The capture stands for a drag or a press in progress, during which a menu must not open. The
  // same message with no capture opened one just before.
  SetCapture(Station(kSiteLeft)->window);
  EXPECT_FALSE(MenuShownWhile(send));
  ReleaseCapture();
}

TEST_F(MDIFrameDockingTest, EverySitesWindowsSaveTheirState) {
  // The bar is reached through the station that hosts it, and its state is saved once.
  frame.SaveDockWindows();
  EXPECT_EQ(bar.saves, 1);
}

TEST_F(MDIFrameDockingTest, ACtrlPressDuringADragFloatsTheWindowAtOnceAndCaptionsStayAsTheyAre) {
  frame.BeginDockDrag(&bar, POINT{5, 5});
  SendMessageA(frame.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(POINT{200, 8}));
  ASSERT_FALSE(bar.moves.empty());
  EXPECT_EQ(bar.moves.back().site, Station(kSiteTop));
  // An answer of 0 to WM_NCACTIVATE keeps the caption from being redrawn, so captions do not
  // flicker between active and inactive during a drag.
  EXPECT_EQ(SendMessageA(frame.GetHandle(), WM_NCACTIVATE, TRUE, 0), 0);
  POINT pointer{200, 8};
  ClientToScreen(frame.GetHandle(), &pointer);
  // MsgModifierKeys is sent without a position, so the real pointer is put over the top station
  // first. The bar then floats because of Ctrl and not because of where the pointer is.
  InjectMouseMove(pointer.x, pointer.y);
  PumpMessages();
  SendMessageA(frame.GetHandle(), MsgModifierKeys, MK_CONTROL, 0);
  EXPECT_EQ(bar.moves.back().site, Station(kSiteFloating));
  // Cancelling ends the drag like a release does: the state returns to 0 and the bar is told once
  // that it is over.
  SendMessageA(frame.GetHandle(), WM_CANCELMODE, 0, 0);
  EXPECT_EQ(frame.GetDragState(), 0);
  EXPECT_EQ(bar.dragsEnded, 1);
}

}  // namespace
