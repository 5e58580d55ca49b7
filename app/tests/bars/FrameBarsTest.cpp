/*
 * Starts a frame with its bars and checks what the user then sees: titles, docking sides,
 * visibility, the toolbars list in the menu and the layout after a restart. Bars are addressed by
 * index, the fixed toolbars first and the factory-made ones after them, and the dock window
 * commands count along the same indexes. Messages are pumped after a change so that the windows
 * have settled before they are measured. The restart test depends on one run ending before the
 * next begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/CommandUI.h"
#include "app/tests/helpers/BarsTestFrame.h"
#include "framework/controls/docking/DockToolbar.h"
#include "framework/core/menus/MenuWalker.h"
#include "platform/commctrl_bars.h"
#include "platform/menus.h"

namespace {

// The indexes go on where the fixed toolbars end. With the eleven titles listed in the first test,
// the draw tools are bar 11 and the current colours bar 14.
constexpr size_t kDrawTools = kFixedToolbarCount;
constexpr size_t kSelectionTools = kFixedToolbarCount + 1;
constexpr size_t kFilters = kFixedToolbarCount + 2;
constexpr size_t kCurrentColors = kFixedToolbarCount + 3;
constexpr UINT kMenuBar = 129;

std::string TitleOf(const IDockWin* bar) {
  String title;
  bar->GetTitle(title);
  return title.c_str();
}

using FrameBarsTest = BarsFrameTest;

// No document, no lists: only the frame's own menus have items.
class NoDocumentSource : public CommandUISource {
 public:
  void Snapshot(CommandContext&) override {}
  // Answers false and leaves the value unwritten, so no option state reaches the menu from here.
  bool OptionState(uint32_t, int32_t&) override { return false; }
  String UndoText() override { return String(); }
  String RedoText() override { return String(); }
  std::vector<LayerMenuItem> LayerItems(const LayerMenuList&) override { return {}; }
  std::vector<PluginMenuItem> PluginItems(const PluginMenuList&) override { return {}; }
  std::vector<RepeatMenuItem> RepeatItems() override { return {}; }
  void RefreshOnTick(uint32_t) override {}
};

TEST_F(FrameBarsTest, AFirstStartShowsPagesStandardBothToolBarsCurrentColorsAndTheStatusBar) {
  BarsFrameRun run(app.application());
  const char* titles[kFixedToolbarCount] = {"Pages", "Standard", "Grid and Rulers", "Animation",
                                            "Channels", "Image", "Layer", "Selection",
                                            "Transport", "Window", "Zoom"};
  for (size_t n = 0; n < kFixedToolbarCount; ++n) {
    SCOPED_TRACE(titles[n]);
    const IDockWin* bar = run.Bar(n);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(TitleOf(bar), titles[n]);
    EXPECT_EQ(bar->IsShown() != FALSE, n < 2);
    EXPECT_EQ(bar->GetSiteKind(), kSiteTop);
    const auto* toolbar = dynamic_cast<const DockToolbar*>(bar);
    ASSERT_NE(toolbar, nullptr);
    // Counted in the real control and compared with the table it is built from, so a button lost
    // on the way shows up here.
    EXPECT_EQ(SendMessageA(toolbar->GetToolbarControl(), TB_BUTTONCOUNT, 0, 0),
              static_cast<LRESULT>(FixedToolbars()[n].buttonCount));
  }
  // Pages and Standard share the first row side by side.
  RECT pages{}, standard{};
  GetWindowRect(run.Bar(0)->GetWindow(), &pages);
  GetWindowRect(run.Bar(1)->GetWindow(), &standard);
  EXPECT_EQ(pages.top, standard.top);
  // Either bar may come first in the row; what counts is that they do not overlap.
  EXPECT_TRUE(pages.right <= standard.left || standard.right <= pages.left);

  struct Expected {
    size_t n;
    uint32_t site;
    bool shown;
  };
  // The filters bar is made and docked like the others but starts hidden, so it has to be non-null
  // and not shown.
  for (const Expected& expected : {Expected{kDrawTools, kSiteLeft, true}, Expected{kSelectionTools, kSiteLeft, true},
                                   Expected{kFilters, kSiteTop, false}, Expected{kCurrentColors, kSiteBottom, true}}) {
    SCOPED_TRACE(expected.n);
    ASSERT_NE(run.Bar(expected.n), nullptr);
    EXPECT_EQ(run.Bar(expected.n)->GetSiteKind(), expected.site);
    EXPECT_EQ(run.Bar(expected.n)->IsShown() != FALSE, expected.shown);
  }

  MainStatBar* status = run.bars.StatusBar();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(run.frame.GetStatusBar(), status);
  EXPECT_EQ(status->GetSiteKind(), kSiteBottom);
  EXPECT_TRUE(status->IsShown());
  char text[64] = {};
  // SB_GETTEXTA takes no buffer size, so the array has to be large enough for whatever text the
  // pane holds.
  SendMessageA(status->GetStatusWindow(), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Ready");
  // No document: the message area, memory and swap.
  EXPECT_EQ(SendMessageA(status->GetStatusWindow(), SB_GETPARTS, 0, 0), 3);
}

TEST_F(FrameBarsTest, AKindWithoutItsFactoryIsLeftOutAndTheOthersAreMade) {
  // The second argument leaves out the factories. The four bars they would make stay null, while
  // the fixed toolbars and the status bar do not depend on them.
  BarsFrameRun run(app.application(), false);
  for (size_t n = 0; n < kFixedToolbarCount; ++n) EXPECT_NE(run.Bar(n), nullptr);
  for (size_t n = kDrawTools; n <= kCurrentColors; ++n) EXPECT_EQ(run.Bar(n), nullptr);
  EXPECT_NE(run.bars.StatusBar(), nullptr);
}

TEST_F(FrameBarsTest, TheMenuBarsToolbarsListNamesEveryBarAndItsItemTogglesIt) {
  BarsFrameRun run(app.application());
  const HMENU menu = LoadMenuA(ModuleInstance(), MAKEINTRESOURCEA(kMenuBar));
  ASSERT_TRUE(menu);
  NoDocumentSource source;
  CommandUI commands(source);
  commands.UpdateMenu(menu);
  MENUITEMINFOA find{};
  find.cbSize = sizeof find;
  find.fMask = MIIM_ID;
  // The popup is found by the id of the list's first item rather than by position or text, so the
  // menu bar may be rearranged without breaking this.
  find.wID = kCmdDockWinFirst;
  const HMENU toolbars = MenuWalker(menu).FindSubmenuOf(find);
  ASSERT_TRUE(toolbars);
  std::vector<std::string> listed;
  std::vector<bool> checked;
  for (int i = 0; i < GetMenuItemCount(toolbars); ++i) {
    char text[80] = {};
    GetMenuStringA(toolbars, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    listed.push_back(text);
    const UINT state = GetMenuState(toolbars, static_cast<UINT>(i), MF_BYPOSITION);
    EXPECT_EQ(state & MF_GRAYED, 0u) << text;
    checked.push_back((state & MF_CHECKED) != 0);
  }
  // The status bar and the bars of other modules are dock windows of the same kind.
  ASSERT_GE(listed.size(), kFixedToolbarCount);
  EXPECT_EQ(listed[0], "Pages");
  EXPECT_EQ(listed[2], "Grid and Rulers");
  EXPECT_TRUE(checked[0]);
  EXPECT_FALSE(checked[2]);
  // A loaded menu that belongs to no window is not freed by Windows when a window closes, so the
  // test has to destroy it.
  DestroyMenu(menu);

  // The command's offset is the bar's index: offset 2 is Grid and Rulers, hidden at first and so
  // shown now, and offset 1 is Standard, shown at first and so hidden.
  SendMessageA(run.frame.GetHandle(), WM_COMMAND, kCmdDockWinFirst + 2, 0);
  PumpMessages();
  EXPECT_TRUE(run.Bar(2)->IsShown());
  SendMessageA(run.frame.GetHandle(), WM_COMMAND, kCmdDockWinFirst + 1, 0);
  PumpMessages();
  EXPECT_FALSE(run.Bar(1)->IsShown());
}

TEST_F(FrameBarsTest, TheNextStartPutsTheBarsWhereTheUserLeftThem) {
  {
    // The inner scope destroys this run before the second is built, so the second can find the
    // changes only if they outlived the first frame.
    BarsFrameRun first(app.application());
    ASSERT_EQ(first.frame.DockToSide(kSiteLeft, first.Bar(1), 0, 0, 0), 0u);
    // Bar 4 is hidden on a first start, so finding it shown later proves that the change was kept.
    // Bars 0 and 3 are left untouched and must come back as they were.
    first.Bar(4)->Show(TRUE);
    PumpMessages();
    ASSERT_EQ(first.Bar(1)->GetSiteKind(), kSiteLeft);
  }
  BarsFrameRun second(app.application());
  EXPECT_EQ(second.Bar(1)->GetSiteKind(), kSiteLeft);
  EXPECT_TRUE(second.Bar(4)->IsShown());
  EXPECT_EQ(second.Bar(0)->GetSiteKind(), kSiteTop);
  EXPECT_FALSE(second.Bar(3)->IsShown());
}

}  // namespace
