/*
 * Tests tool windows that share a page holder, either as tabs or in page-menu mode, where pressing
 * a tab drops its page as a popup. MakeTool creates the pages; the tests then use injected input,
 * sent messages or direct calls and check the holder, the frame and the screen. An open popup runs
 * its own loop inside the press, so work needed meanwhile goes into g_whileOpen, and a timer runs
 * it through RunWhileOpen once FindPagePopup sees the popup. That work has to close the popup or
 * start a drag, or the press would not return.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "framework/controls/docking/DockToolWin.h"
#include "framework/controls/docking/PageHld.h"
#include "framework/controls/tests/helpers/DockingTestFrame.h"
#include "platform/commctrl_bars.h"
#include "platform/commctrl_views.h"

namespace {

// What the test does while the page popup's own loop runs: a thread timer
// that only a loop serves.
std::function<void()> g_whileOpen;

// Windows that are no dock windows give a null object, which the cast passes on as null. The flag
// is only ever set to true, so windows visited after a hit cannot clear it.
BOOL CALLBACK FindPagePopup(HWND window, LPARAM found) {
  const auto* page = dynamic_cast<DockToolWin*>(PDockWin::FromWindow(window));
  if (page && page->IsInMenuMode() && IsWindowVisible(window)) *reinterpret_cast<bool*>(found) = true;
  return TRUE;
}

// The test's own pumping before the press can serve the timer too, so it
// waits for a page to be up as a popup.
void CALLBACK RunWhileOpen(HWND, UINT, UINT_PTR id, DWORD) {
  bool open = false;
  EnumWindows(FindPagePopup, reinterpret_cast<LPARAM>(&open));
  // While an action waits and no popup is up, the timer keeps ticking. Once the action has been
  // cleared, the next tick gets past this line and just ends the timer.
  if (g_whileOpen && !open) return;
  KillTimer(HWND(), id);
  // The action is taken out before it runs because it may itself store a new one, as the Ctrl+Tab
  // test does. Clearing the variable afterwards would wipe that new action.
  auto action = std::exchange(g_whileOpen, nullptr);
  if (action) action();
}

class PageHolderTest : public DockingFrameTest {
 protected:
  void SetUp() override {
    DockingFrameTest::SetUp();
    PageHld::CreatePageImageList(16, 16);
  }
  void TearDown() override {
    // An action that never ran still refers to locals of the finished test, so it must not survive
    // into the next one.
    g_whileOpen = nullptr;
    DockingFrameTest::TearDown();
    // The image list goes last, so it still exists while the base teardown runs.
    PageHld::DestroyPageImageList();
  }
  // With dockWith the new tool joins that tool's holder; without it the tool gets a holder of its
  // own at x, y. The result is checked with EXPECT because gtest's ASSERT macros need a function
  // returning void.
  DockToolWin* MakeTool(const char* title, DockToolWin* dockWith = nullptr, int x = 300, int y = 200) {
    auto* tool = new DockToolWin(-1);
    windows.push_back(tool);
    EXPECT_EQ(tool->Create(1, x, y, 0, kSitePage, 31, String(title), dockWith, 0, nullptr), 0u);
    PumpMessages();
    return tool;
  }
  // Takes the number of sites whose dock styles are exactly kSitePage as the number of holders.
  // The zeros in the vector carry no meaning; only its size is used.
  int HolderCount() {
    std::vector<uint32_t> ids;
    for (int32_t i = 0; i < frame.GetSiteCount(); ++i) {
      if (frame.GetSiteAt(i)->GetDockStyles() == kSitePage) ids.push_back(0);
    }
    return static_cast<int>(ids.size());
  }
  std::string Caption(HWND window) {
    char text[128] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
  }
  RECT ScreenTab(PageHld* holder, int index) {
    RECT tab{};
    const HWND tabs = holder->PageSite().Tabs().GetHandle();
    // The tab control answers in its own client coordinates. Mapping the rectangle to the null
    // window as two points turns both corners into screen coordinates.
    SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab));
    MapWindowPoints(tabs, HWND(), reinterpret_cast<POINT*>(&tab), 2);
    return tab;
  }
  // Layers and Colours in a holder in page-menu mode.
  PageHld* MenuModeHolder(int x, int y, DockToolWin** second) {
    DockToolWin* first = MakeTool("Layers", nullptr, x, y);
    *second = MakeTool("Colours", first);
    PageHld* holder = first->GetHolder();
    // Toggling after both pages have joined leaves no page current, so from here on a page shows
    // only when its tab is pressed.
    holder->ToggleMode();
    PumpMessages();
    return holder;
  }
  // In page-menu mode the press lasts until the popup has closed, so g_whileOpen and its timer
  // have to be set before this call.
  void ClickTab(const RECT& tab) {
    InjectMouseMove((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    PumpMessages();
    Button(MouseButton::Left, true);
    Button(MouseButton::Left, false);
  }
  // Gives the middle of a tab in screen coordinates, as injected input needs it. Call it again
  // after pages or the holder have moved, since the tabs move with them.
  POINT TabPoint(PageHld* holder, int index) {
    RECT tab{};
    const HWND tabs = holder->PageSite().Tabs().GetHandle();
    SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab));
    POINT point{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
    ClientToScreen(tabs, &point);
    return point;
  }
};

TEST_F(PageHolderTest, ASecondToolWindowDockedWithTheFirstSharesItsHolder) {
  DockToolWin* first = MakeTool("Layers");
  PageHld* holder = first->GetHolder();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetSiteKind(), kSiteFloating);
  EXPECT_TRUE(IsWindowVisible(holder->GetHandle()));
  EXPECT_TRUE(IsWindowVisible(first->GetHandle()));
  EXPECT_EQ(Caption(holder->GetHandle()), "Layers");

  DockToolWin* second = MakeTool("Colours", first);
  EXPECT_EQ(second->GetHolder(), holder);
  EXPECT_EQ(holder->GetPageCount(), 2);
  EXPECT_EQ(HolderCount(), 1);
  // The page that joined last becomes the current one, which hides the page shown before it.
  EXPECT_EQ(holder->GetCurrentPage(), second->GetHandle());
  EXPECT_FALSE(IsWindowVisible(first->GetHandle()));
  // The placement follows the move into the holder: it records the holder's id and the page's
  // zero-based position, so 1 stands for the second tab.
  EXPECT_EQ(second->GetPlacement(0)->pageHolderId, holder->GetHolderId());
  EXPECT_EQ(second->GetPlacement(0)->page, 1u);
}

TEST_F(PageHolderTest, ANewHolderFloatsWhereItsFirstToolWindowAsks) {
  DockToolWin* first = MakeTool("Layers", nullptr, 440, 100);
  const RECT placed = WindowRect(first->GetHolder()->GetHandle());
  EXPECT_EQ(placed.left, 440);
  EXPECT_EQ(placed.top, 100);
  EXPECT_EQ(first->GetHolder()->GetPlacement(0)->winRect.left, 440);
  // This call passes the default position 300, 200, which must be ignored because the holder
  // already stands at 440, 100.
  MakeTool("Tool", first);
  const RECT afterSecond = WindowRect(first->GetHolder()->GetHandle());
  EXPECT_EQ(afterSecond.left, 440) << "a second page leaves the holder where it is";
  EXPECT_EQ(afterSecond.top, 100);
}

TEST_F(PageHolderTest, NextPageCyclesForwardAndBack) {
  DockToolWin* first = MakeTool("One");
  MakeTool("Two", first);
  MakeTool("Three", first);
  PageHld* holder = first->GetHolder();
  PageTabCtl& tabs = holder->PageSite().Tabs();
  // From tab 0, three steps forward (last argument 1) give 1, 2 and a wrap to 0. One step back
  // (last argument 0) then wraps to 2.
  tabs.Select(0);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    // The message goes to the page and not to the holder, so the current page has to be looked up
    // again for every step.
    SendMessageA(holder->GetCurrentPage(), MsgNextPage, 0, 1);
    seen.push_back(tabs.GetCurSel());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
  SendMessageA(holder->GetCurrentPage(), MsgNextPage, 0, 0);
  EXPECT_EQ(tabs.GetCurSel(), 2);
}

TEST_F(PageHolderTest, PageMenuModeNarrowsTheSitesAndJoinsTheTitles) {
  DockToolWin* first = MakeTool("A");
  MakeTool("B", first);
  PageHld* holder = first->GetHolder();
  // Kept because page-menu mode replaces the allowed sites, and leaving the mode has to bring back
  // exactly these.
  const uint32_t before = holder->GetAllowedSites();
  holder->ToggleMode();
  EXPECT_TRUE(holder->IsPageMenuMode());
  EXPECT_EQ(holder->GetAllowedSites(), 28u);
  EXPECT_EQ(Caption(holder->GetHandle()), "A/B");
  EXPECT_EQ(holder->GetCurrentPage(), HWND());
  holder->ToggleMode();
  EXPECT_FALSE(holder->IsPageMenuMode());
  EXPECT_EQ(holder->GetAllowedSites(), before);
}

TEST_F(PageHolderTest, APageMenuHolderWithoutPagesIsCalledPagesMenu) {
  DockToolWin* first = MakeTool("A");
  DockToolWin* second = MakeTool("B", first);
  PageHld* holder = first->GetHolder();
  holder->ToggleMode();
  // Hiding a tool takes its page out of the holder. With both hidden the count is 0, yet the
  // holder lives on and falls back to a fixed caption, whose trailing space is part of the
  // expected text.
  first->Show(FALSE);
  second->Show(FALSE);
  PumpMessages();
  EXPECT_EQ(holder->GetPageCount(), 0);
  EXPECT_EQ(Caption(holder->GetHandle()), "Pages Menu ");
}

TEST_F(PageHolderTest, ClosingAHolderHidesItsPagesAndShowingOneBringsItBack) {
  DockToolWin* first = MakeTool("Layers");
  DockToolWin* second = MakeTool("Colours", first);
  PageHld* holder = first->GetHolder();
  // Closing hides the holder and marks its tools as not shown, but destroys nothing, so the same
  // objects can be shown again. Showing one tool brings back only that page, hence the count of 1
  // at the end.
  SendMessageA(holder->GetHandle(), WM_CLOSE, 0, 0);
  PumpMessages();
  EXPECT_FALSE(IsWindowVisible(holder->GetHandle()));
  EXPECT_FALSE(first->IsShown());
  EXPECT_FALSE(second->IsShown());
  first->Show(TRUE);
  PumpMessages();
  EXPECT_TRUE(IsWindowVisible(holder->GetHandle()));
  EXPECT_TRUE(IsWindowVisible(first->GetHandle()));
  EXPECT_EQ(holder->GetPageCount(), 1);
}

TEST_F(PageHolderTest, DraggingOneOfSeveralTabsTearsItOffAndTheOnlyTabDragsTheHolder) {
  DockToolWin* first = MakeTool("Layers");
  DockToolWin* second = MakeTool("Colours", first);
  PageHld* holder = first->GetHolder();
  const POINT from = TabPoint(holder, 1);
  // The drop point lies 250 pixels right of the tab and 200 below it, away from the holder's tab
  // row, so that the page does not simply join it again.
  const POINT to{from.x + 250, from.y + 200};
  Drag(from, to);
  ASSERT_NE(second->GetHolder(), nullptr);
  PageHld* torn = second->GetHolder();
  EXPECT_NE(torn, holder);
  EXPECT_EQ(holder->GetPageCount(), 1);
  EXPECT_EQ(torn->GetPageCount(), 1);
  EXPECT_EQ(torn->GetSiteKind(), kSiteFloating);
  EXPECT_FALSE(torn->IsPageMenuMode());
  // The new holder follows the pointer along the row of its tab.
  const RECT tornRect = WindowRect(torn->GetHandle());
  EXPECT_LE(tornRect.left, to.x);
  EXPECT_GT(tornRect.right, to.x);

  const RECT before = WindowRect(holder->GetHandle());
  // With one page left there is nothing to tear off, so dragging its tab moves the whole holder by
  // the pointer's own distance, 100 left and 50 down.
  const POINT only = TabPoint(holder, 0);
  Drag(only, POINT{only.x - 100, only.y + 50});
  EXPECT_EQ(first->GetHolder(), holder);
  EXPECT_EQ(WindowRect(holder->GetHandle()).left, before.left - 100);
  EXPECT_EQ(WindowRect(holder->GetHandle()).top, before.top + 50);
}

TEST_F(PageHolderTest, TabTextsAreShortenedAndTheTooltipShowsTheWholeTitle) {
  DockToolWin* first = MakeTool("A rather long panel title");
  MakeTool("Another long panel title here", first);
  PageHld* holder = first->GetHolder();
  // At 160 pixels wide the holder cannot show both long titles in full, which forces the tab texts
  // to be cut.
  SetWindowPos(holder->GetHandle(), HWND(), 0, 0, 160, 200, SWP_NOMOVE | SWP_NOZORDER);
  PumpMessages();
  char text[128] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof(text);
  SendMessageA(holder->PageSite().Tabs().GetHandle(), TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  const std::string shown = text;
  // Stops the test before the subtraction below can wrap around: with fewer than three characters,
  // substr would get a huge start position and throw.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");

  const POINT tab = TabPoint(holder, 0);
  InjectMouseMove(tab.x, tab.y);
  PumpMessages();
  // The tooltip's text request is built and sent by hand with the pointer resting on tab 0, so the
  // test need not wait for a real tooltip to appear.
  NMTTDISPINFOA info{};
  info.hdr.code = TTN_NEEDTEXTA;
  info.hdr.hwndFrom = holder->PageSite().Tabs().GetHandle();
  SendMessageA(holder->PageSite().GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(info.lpszText, "A rather long panel title");
}

// Caption clicks pair by the real clock.
void WaitPastDoubleClick() { std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + 30)); }

// Gives a point on the caption for pressing: 30 pixels in from the left edge and half a small
// caption's height above the client area.
POINT CaptionOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  POINT client{0, 0};
  ClientToScreen(window, &client);
  return POINT{rect.left + 30, client.y - GetSystemMetrics(SM_CYSMCAPTION) / 2};
}

TEST_F(PageHolderTest, AHolderOverAnotherHoldersTabsLendsItsPagesAndMergesAtTheRelease) {
  DockToolWin* layers = MakeTool("Layers", nullptr, 200, 200);
  MakeTool("Colours", layers);
  DockToolWin* brushes = MakeTool("Brushes", nullptr, 600, 450);
  PageHld* target = layers->GetHolder();
  PageHld* moved = brushes->GetHolder();
  ASSERT_NE(target, moved);
  // The merge does away with the moved holder, so its id is noted first. The lookup at the end can
  // then show that it is gone without touching the pointer.
  const uint32_t movedId = moved->GetHolderId();
  const POINT from = CaptionOf(moved->GetHandle());
  const POINT over = TabPoint(target, 0);

  InjectMouseMove(from.x, from.y);
  PumpMessages();
  Button(MouseButton::Left, true);
  // Six equal steps, pumped one by one, let the drag see the pointer on its way. At i = 6 the
  // fraction is 6/6, so the last step lands exactly on the target's tab.
  for (int i = 1; i <= 6; ++i) {
    InjectMouseMove(from.x + (over.x - from.x) * i / 6, from.y + (over.y - from.y) * i / 6);
    PumpMessages();
  }
  // While the pointer is over the tabs the page is only lent: the target counts three pages, and
  // drops to two with the page back in its own holder as soon as the pointer leaves.
  EXPECT_EQ(target->GetPageCount(), 3);
  InjectMouseMove(over.x + 400, over.y + 400);
  PumpMessages();
  EXPECT_EQ(target->GetPageCount(), 2);
  EXPECT_EQ(brushes->GetHolder(), moved);
  InjectMouseMove(over.x + 3, over.y);
  PumpMessages();
  InjectMouseMove(over.x, over.y);
  PumpMessages();
  // Releasing over the tabs makes the loan permanent. The page is no longer marked as lent, and
  // its placement now names the target holder.
  Button(MouseButton::Left, false);
  EXPECT_EQ(target->GetPageCount(), 3);
  EXPECT_EQ(brushes->GetHolder(), target);
  EXPECT_EQ(frame.FindFloatFrame(movedId), nullptr);
  EXPECT_FALSE(brushes->IsLent());
  EXPECT_EQ(brushes->GetPlacement(0)->pageHolderId, target->GetHolderId());
}

TEST_F(PageHolderTest, ADoubleClickOnTheCaptionTogglesOnceAndAThirdClickDoesNot) {
  // Long enough for three clicks on a loaded machine.
  SetDoubleClickTime(1500);
  DockToolWin* layers = MakeTool("Layers", nullptr, 300, 300);
  PageHld* holder = layers->GetHolder();
  // The double-click time is 1,500 ms here, so this waits 1,530 ms and no earlier click can pair
  // with the first one below.
  WaitPastDoubleClick();
  const POINT caption = CaptionOf(holder->GetHandle());
  InjectMouseMove(caption.x, caption.y);
  PumpMessages();
  std::vector<bool> modes;
  for (int i = 0; i < 3; ++i) {
    Button(MouseButton::Left, true);
    Button(MouseButton::Left, false);
    modes.push_back(holder->IsPageMenuMode());
  }
  // The first click does nothing, the second completes the pair and toggles, and the third has to
  // count as a new first click. If it paired with the second, the mode would flip back and the
  // last entry would be false.
  EXPECT_EQ(modes, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(holder->GetAllowedSites(), 28u);
  SetDoubleClickTime(500);
}

TEST_F(PageHolderTest, TwoQuickDragsByTheCaptionAreNoDoubleClick) {
  SetDoubleClickTime(1500);
  DockToolWin* layers = MakeTool("Layers", nullptr, 300, 300);
  MakeTool("Colours", layers);
  PageHld* holder = layers->GetHolder();
  WaitPastDoubleClick();
  // The long double-click time gives the second press every chance to pair with the first, so it
  // is the dragging in between that has to prevent it. The caption is located again in each round
  // because the holder has moved.
  for (int drag = 0; drag < 2; ++drag) {
    const POINT from = CaptionOf(holder->GetHandle());
    InjectMouseMove(from.x, from.y);
    PumpMessages();
    Button(MouseButton::Left, true);
    for (int step = 1; step <= 4; ++step) {
      InjectMouseMove(from.x + 20 * step, from.y + 10 * step);
      PumpMessages();
    }
    Button(MouseButton::Left, false);
    EXPECT_FALSE(holder->IsPageMenuMode()) << drag;
  }
  EXPECT_EQ(holder->GetPageCount(), 2);
  SetDoubleClickTime(500);
}

TEST_F(PageHolderTest, ShiftWhileDraggingAFloatingHolderTogglesOncePerChange) {
  // A short time keeps the wait below brief: 20 + 30 = 50 ms.
  SetDoubleClickTime(20);
  DockToolWin* layers = MakeTool("Layers", nullptr, 300, 300);
  PageHld* holder = layers->GetHolder();
  WaitPastDoubleClick();
  const POINT from = CaptionOf(holder->GetHandle());
  InjectMouseMove(from.x, from.y);
  PumpMessages();
  Button(MouseButton::Left, true);
  InjectMouseMove(from.x + 20, from.y + 20);
  PumpMessages();
  EXPECT_FALSE(holder->IsPageMenuMode());
  Key(VK_SHIFT, true);
  // The mode is read only after pointer moves that follow a change of Shift. Holding the key turns
  // page-menu mode on, and letting it go turns the mode off again within the same drag.
  for (int i = 0; i < 3; ++i) {
    InjectMouseMove(from.x + 30 + 10 * i, from.y + 20);
    PumpMessages();
  }
  EXPECT_TRUE(holder->IsPageMenuMode());
  Key(VK_SHIFT, false);
  InjectMouseMove(from.x + 80, from.y + 20);
  PumpMessages();
  EXPECT_FALSE(holder->IsPageMenuMode());
  Button(MouseButton::Left, false);
  SetDoubleClickTime(500);
}

TEST_F(PageHolderTest, TheFramesMenusToggleTheRightWindows) {
  TestDockWin* bar = MakeWindow();
  ASSERT_EQ(bar->CreateAt("Tools", kSiteTop, 0, 0), 0u);
  DockToolWin* layers = MakeTool("Layers");
  DockToolWin* colours = MakeTool("Colours", layers);
  // Dock windows and pages are numbered separately, each from its own first command. The first one
  // here is the bar, and kCmdPageWinFirst + 1 is the second tool, Colours. The same command hides
  // a shown window and shows a hidden one.
  ASSERT_EQ(frame.OnDockWinCommand(kCmdDockWinFirst), 0u);
  EXPECT_FALSE(IsWindowVisible(bar->GetHandle()));
  ASSERT_EQ(frame.OnDockWinCommand(kCmdPageWinFirst + 1), 0u);
  EXPECT_FALSE(colours->IsShown());
  EXPECT_TRUE(layers->IsShown());
  EXPECT_EQ(layers->GetHolder()->GetPageCount(), 1);
  ASSERT_EQ(frame.OnDockWinCommand(kCmdDockWinFirst), 0u);
  EXPECT_TRUE(IsWindowVisible(bar->GetHandle()));
  ASSERT_EQ(frame.OnDockWinCommand(kCmdPageWinFirst + 1), 0u);
  EXPECT_TRUE(colours->IsShown());
  EXPECT_EQ(layers->GetHolder()->GetPageCount(), 2);
}

TEST_F(PageHolderTest, NineToolWindowsAllShowTheirIcons) {
  constexpr int32_t kIcon = 920;
  std::vector<DockToolWin*> tools;
  for (int i = 0; i < 9; ++i) {
    // MakeTool passes -1 in place of an icon, so these tools are created directly. The first gets
    // a new holder, and the other eight name it as the one to dock with.
    auto* tool = new DockToolWin(kIcon);
    windows.push_back(tool);
    ASSERT_EQ(tool->Create(1, 200, 200, 0, kSitePage, 31, String(("Panel " + std::to_string(i)).c_str()),
                           tools.empty() ? nullptr : tools[0], 0, nullptr),
              0u);
    tools.push_back(tool);
  }
  PumpMessages();
  // All nine tools use the same icon, yet the list created in SetUp ends up with nine images, so
  // each tool adds one of its own.
  EXPECT_EQ(ImageList_GetImageCount(PageHld::PageImages()), 9);
  PageHld* holder = tools[0]->GetHolder();
  ASSERT_EQ(holder->GetPageCount(), 9);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    TCITEMA item{};
    item.mask = TCIF_IMAGE;
    SendMessageA(holder->PageSite().Tabs().GetHandle(), TCM_GETITEMA, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.iImage, tools[static_cast<size_t>(i)]->ImageIndex());
    // An index of -1 on both sides would pass the comparison above, so it is also required to be a
    // real one.
    EXPECT_GE(item.iImage, 0);
  }
}

TEST_F(PageHolderTest, ADockedHolderTakesDropsAsFarOutAsTheStationMargins) {
  DockToolWin* layers = MakeTool("Layers");
  PageHld* holder = layers->GetHolder();
  RECT floating{};
  holder->PageSite().GetDropRect(&floating);
  RECT site{};
  holder->PageSite().GetRect(&site);
  EXPECT_EQ(floating.left, site.left - 2);
  const POINT origin = [&] {
    POINT point{0, 0};
    ClientToScreen(frame.GetHandle(), &point);
    return point;
  }();
  // Docks the holder in the top station, near the frame's client origin. The site rectangle is
  // read again afterwards because the holder now lies elsewhere.
  holder->MoveToSite(dynamic_cast<DockSite*>(Station(kSiteTop)), origin.x + 100, origin.y + 5, DockAnchor{}, FALSE, 0);
  PumpMessages();
  ASSERT_EQ(holder->GetSiteKind(), kSiteTop);
  RECT docked{};
  holder->PageSite().GetDropRect(&docked);
  holder->PageSite().GetRect(&site);
  // The 2 pixels that apply when floating grow by 15 when docked, so the drop area reaches 17
  // pixels past the site on the left and at the bottom.
  EXPECT_EQ(docked.left, site.left - 2 - 15);
  EXPECT_EQ(docked.bottom, site.bottom + 2 + 15);
}

// Opens the tab's popup with a press, then, with the popup open, lets the
// tab go and presses the popup's bottom frame, keeping the button down.
// False when the popup did not open.
bool PressThePopupsFrame(DockToolWin* page, const RECT& tab, POINT* press) {
  bool opened = false;
  g_whileOpen = [&] {
    RECT popup{};
    GetWindowRect(page->GetHandle(), &popup);
    opened = IsWindowVisible(page->GetHandle()) != FALSE;
    *press = POINT{(popup.left + popup.right) / 2, popup.bottom - 1};
    // The release ends the press on the tab first, so that the one on the popup's frame counts as
    // a new press.
    InjectMouseButton(MouseButton::Left, false);
    InjectMouseMove(press->x, press->y);
    InjectMouseButton(MouseButton::Left, true);
  };
  // For a null window SetTimer disregards the id 0 and makes up its own, which is the id
  // RunWhileOpen receives and kills.
  SetTimer(HWND(), 0, 1, RunWhileOpen);
  InjectMouseMove((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  PumpMessages();
  Button(MouseButton::Left, true);
  PumpMessages();
  return opened;
}

TEST_F(PageHolderTest, ATabInPageMenuModeDropsItsPageBelowItOnTopOfTheFloatingHolder) {
  DockToolWin* second = nullptr;
  PageHld* holder = MenuModeHolder(300, 200, &second);
  const RECT tab = ScreenTab(holder, 1);
  RECT popup{};
  bool shown = false;
  DWORD exStyle = 0;
  int opened = 0;
  const RECT work = Workspace();
  COLORREF bars[2] = {};
  g_whileOpen = [&] {
    // Everything about the open popup is recorded in here, because the page is hidden again by the
    // time the click returns.
    ++opened;
    shown = IsWindowVisible(second->GetHandle()) != FALSE;
    popup = WindowRect(second->GetHandle());
    // The popup's gripper strip carries the two grip bars.
    const HDC screen = GetDC(HWND());
    // Column 6 is the highlight of the first grip bar and column 12 the shadow of the second, as
    // on a docked bar.
    bars[0] = GetPixel(screen, popup.left + 6, (popup.top + popup.bottom) / 2);
    bars[1] = GetPixel(screen, popup.left + 12, (popup.top + popup.bottom) / 2);
    ReleaseDC(HWND(), screen);
    exStyle = static_cast<DWORD>(GetWindowLongPtrA(second->GetHandle(), GWL_EXSTYLE));
    // A press on the workspace closes the popup.
    InjectMouseMove(work.left + 400, work.top + 400);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseButton(MouseButton::Left, false);
  };
  SetTimer(HWND(), 0, 1, RunWhileOpen);
  ClickTab(tab);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(shown);
  // The popup hangs from its tab: the left edges line up, and its top meets the tab's bottom.
  EXPECT_EQ(popup.left, tab.left);
  EXPECT_EQ(popup.top, tab.bottom);
  EXPECT_EQ(exStyle & WS_EX_TOPMOST, WS_EX_TOPMOST);
  EXPECT_EQ(bars[0], GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(bars[1], GetSysColor(COLOR_3DSHADOW));
  EXPECT_FALSE(IsWindowVisible(second->GetHandle()));
  // Closing has to put the page back as a child of the page site, ready to be dropped again.
  EXPECT_EQ(GetParent(second->GetHandle()), holder->PageSite().GetHandle());
  EXPECT_EQ(holder->GetCurrentPage(), HWND());
}

TEST_F(PageHolderTest, PressingTheOpenTabClosesItsPageWithoutOpeningItAgain) {
  DockToolWin* second = nullptr;
  PageHld* holder = MenuModeHolder(300, 200, &second);
  const RECT tab = ScreenTab(holder, 1);
  int opened = 0;
  g_whileOpen = [&] {
    ++opened;
    // The pointer still rests on the tab. The time two seconds ahead keeps this press from pairing
    // with the opening one as a double click.
    InjectMouseButton(MouseButton::Left, true, GetTickCount() + 2000);
    InjectMouseButton(MouseButton::Left, false, GetTickCount() + 2000);
  };
  SetTimer(HWND(), 0, 1, RunWhileOpen);
  ClickTab(tab);
  PumpMessages();
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(IsWindowVisible(second->GetHandle()));
  EXPECT_EQ(holder->GetCurrentPage(), HWND());
}

TEST_F(PageHolderTest, APopupNearTheDesktopsCornerOpensAboveItsTabInsideTheWorkArea) {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  DockToolWin* second = nullptr;
  PageHld* holder = MenuModeHolder(work.right - 150, work.bottom - 70, &second);
  const RECT placed = WindowRect(holder->GetHandle());
  // Places the holder flush with the right edge and 40 pixels above the bottom, which leaves no
  // room below the tab. The tab is measured only after this move.
  SetWindowPos(holder->GetHandle(), HWND(), work.right - (placed.right - placed.left), work.bottom - 40, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpMessages();
  const RECT tab = ScreenTab(holder, 1);
  RECT popup{};
  g_whileOpen = [&] {
    popup = WindowRect(second->GetHandle());
    InjectMouseMove(work.left + 300, work.top + 300);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseButton(MouseButton::Left, false);
  };
  SetTimer(HWND(), 0, 1, RunWhileOpen);
  ClickTab(tab);
  // Opening upwards makes the popup's bottom meet the tab's top. Sideways only the work area's
  // bounds are checked, since the popup may have to shift to fit.
  EXPECT_EQ(popup.bottom, tab.top);
  EXPECT_LE(popup.right, work.right);
  EXPECT_GE(popup.left, work.left);
}

TEST_F(PageHolderTest, CtrlTabMovesThePopupOnToTheNextPage) {
  DockToolWin* second = nullptr;
  PageHld* holder = MenuModeHolder(300, 200, &second);
  const RECT tab = ScreenTab(holder, 1);
  const RECT work = Workspace();
  HWND shownNext{};
  g_whileOpen = [&] {
    // RunWhileOpen has already emptied g_whileOpen and killed its timer, so the outer action can
    // store a second one with a fresh timer. It then runs while the next page's popup is open.
    g_whileOpen = [&] {
      // Records whichever page is visible and not a presumed one, so a wrong page would fail the
      // check below. Going forward from page 1 of two wraps to page 0.
      for (int i = 0; i < holder->GetPageCount(); ++i) {
        if (IsWindowVisible(holder->GetPageAt(i))) shownNext = holder->GetPageAt(i);
      }
      InjectMouseMove(work.left + 400, work.top + 400);
      InjectMouseButton(MouseButton::Left, true);
      InjectMouseButton(MouseButton::Left, false);
    };
    SetTimer(HWND(), 0, 1, RunWhileOpen);
    SendMessageA(second->GetHandle(), MsgNextPage, 0, 1);
  };
  SetTimer(HWND(), 0, 1, RunWhileOpen);
  ClickTab(tab);
  PumpMessages();
  EXPECT_EQ(shownNext, holder->GetPageAt(0));
  EXPECT_FALSE(IsWindowVisible(holder->GetPageAt(0)));
}

TEST_F(PageHolderTest, PressingTheFrameOfAOnePagePopupDragsTheWholeHolderAway) {
  DockToolWin* only = MakeTool("Layers", nullptr, 300, 200);
  PageHld* holder = only->GetHolder();
  const uint32_t allowed = holder->GetAllowedSites();
  holder->ToggleMode();
  PumpMessages();
  ASSERT_TRUE(holder->IsPageMenuMode());
  const RECT tab = ScreenTab(holder, 0);
  POINT press{};
  ASSERT_TRUE(PressThePopupsFrame(only, tab, &press));
  // The only page cannot be torn off, so the press on the popup's frame puts the holder back into
  // tabs mode, restores its sites and starts dragging the whole holder.
  EXPECT_FALSE(holder->IsPageMenuMode());
  EXPECT_EQ(holder->GetAllowedSites(), allowed);
  EXPECT_NE(frame.GetDragState(), 0);
  // Measured after the press, so the difference at the end covers just the pointer's way: 120
  // right and 80 down, in two moves.
  const RECT before = WindowRect(holder->GetHandle());
  InjectMouseMove(press.x + 60, press.y + 40);
  PumpMessages();
  InjectMouseMove(press.x + 120, press.y + 80);
  PumpMessages();
  InjectMouseButton(MouseButton::Left, false);
  PumpMessages();
  EXPECT_EQ(frame.GetDragState(), 0);
  EXPECT_EQ(holder->GetSiteKind(), kSiteFloating);
  const RECT after = WindowRect(holder->GetHandle());
  EXPECT_EQ(after.left - before.left, 120);
  EXPECT_EQ(after.top - before.top, 80);
}

TEST_F(PageHolderTest, ThePageMenuButtonShowsATabRowInTabsModeAndADroppedPageInPageMenuMode) {
  DockToolWin* first = MakeTool("Layers", nullptr, 300, 200);
  PageHld* holder = first->GetHolder();
  const auto screenPixel = [](int x, int y) {
    const HDC screen = GetDC(HWND());
    const COLORREF color = GetPixel(screen, x, y);
    ReleaseDC(HWND(), screen);
    return color;
  };
  for (const bool menuMode : {false, true}) {
    SCOPED_TRACE(menuMode);
    // Toggles only when the holder is not yet in the wanted mode, so the first pass leaves a new
    // holder in tabs mode as it is.
    if (menuMode != (holder->IsPageMenuMode() != FALSE)) holder->ToggleMode();
    PumpMessages();
    RECT button{};
    holder->Site()->GetButtonRect(holder, &button, kButtonPageMenu);
    RECT glyph = button;
    InflateRect(&glyph, -4, -4);
    // At least three rows have to remain after trimming 4 pixels from each side, so that the top
    // and bottom rows compared below are different ones.
    ASSERT_GE(glyph.bottom - glyph.top, 3);
    const int x = (glyph.left + glyph.right) / 2;
    // The glyph's two dark rows: at the top for tabs, at the bottom for a dropped page.
    const int dark = menuMode ? glyph.bottom - 1 : glyph.top;
    const int face = menuMode ? glyph.top : glyph.bottom - 1;
    EXPECT_EQ(screenPixel(x, dark), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(screenPixel(x, face), GetSysColor(COLOR_BTNFACE));
  }
}

TEST_F(PageHolderTest, PressingThePopupsFrameWithMorePagesTearsTheOpenPageOff) {
  DockToolWin* second = nullptr;
  PageHld* holder = MenuModeHolder(300, 200, &second);
  const RECT tab = ScreenTab(holder, 1);
  POINT press{};
  ASSERT_TRUE(PressThePopupsFrame(second, tab, &press));
  // As another page remains in the holder, this drag carries only the open page and leaves the
  // holder where it is.
  EXPECT_NE(frame.GetDragState(), 0);
  InjectMouseMove(press.x + 150, press.y + 100);
  PumpMessages();
  InjectMouseButton(MouseButton::Left, false);
  PumpMessages();
  EXPECT_EQ(frame.GetDragState(), 0);
  // The page floats in a holder of its own under the pointer; the old
  // holder keeps its other page and its page-menu mode.
  PageHld* torn = second->GetHolder();
  ASSERT_NE(torn, nullptr);
  EXPECT_NE(torn, holder);
  EXPECT_EQ(torn->GetSiteKind(), kSiteFloating);
  EXPECT_EQ(torn->GetPageCount(), 1);
  EXPECT_TRUE(IsWindowVisible(second->GetHandle()));
  EXPECT_EQ(holder->GetPageCount(), 1);
  EXPECT_TRUE(holder->IsPageMenuMode());
  RECT placed = WindowRect(torn->GetHandle());
  const POINT end{press.x + 150, press.y + 100};
  // PtInRect counts the right and bottom edges as outside, so the release point has to lie truly
  // within the new holder.
  EXPECT_TRUE(PtInRect(&placed, end)) << placed.left << "," << placed.top << " " << placed.right << "," << placed.bottom;
}

}  // namespace
