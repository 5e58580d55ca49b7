/*
 * Runs a real toolbar inside the docking test frame and checks its layout, wrapping, tooltips,
 * help and clicks. SetUp describes three buttons with consecutive commands, and MakeBar creates a
 * bar from them at a given site and pumps messages before a test measures it. Notifications are
 * mostly sent to the bar by hand, and the outcome is read from the reply, the recorded help ids or
 * the commands that reached the frame. Tests that install a local help or command object take it
 * out again before it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/controls/docking/DockToolbar.h"
#include "framework/controls/tests/helpers/DockingTestFrame.h"
#include "framework/core/commands/CmdTarget.h"
#include "framework/core/keys/ShortcutKeys.h"

namespace {

constexpr UINT kNew = 910;
constexpr UINT kOpen = 911;
constexpr UINT kSave = 912;
constexpr int kButtonWidth = 24;
constexpr int kButtonHeight = 22;

// Maps the name used in a shortcut's text to the command id, which is how the tooltip test ties
// Ctrl-N to kNew. The kCmdTableEnd entry closes the table.
constexpr CmdTableEntry kCommands[] = {{"FileNew", kNew, 0}, {nullptr, kCmdTableEnd, 0}};

class TestCommands : public CmdTarget {
 public:
  TestCommands() { SetCommandTable(kCommands); }
};

class RecordingHelp : public DialogHelp {
 public:
  bool IsInitialised() const override { return true; }
  Status ShowTopic(HWND, uint32_t) override { return 0; }
  LRESULT OnDialogHelp(const HELPINFO*, BOOL, HWND, UINT, UINT helpId) override {
    helpIds.push_back(helpId);
    return 1;
  }
  std::vector<UINT> helpIds;
};

class DockToolbarTest : public DockingFrameTest {
 protected:
  void SetUp() override {
    DockingFrameTest::SetUp();
    for (int i = 0; i < 3; ++i) {
      buttons[i].iBitmap = i;
      // Button i carries command kNew + i, so index 0 is kNew and index 2 is kSave.
      buttons[i].idCommand = static_cast<int>(kNew + i);
      buttons[i].fsState = TBSTATE_ENABLED;
      buttons[i].fsStyle = TBSTYLE_BUTTON;
    }
    rows.buttons = buttons;
    rows.buttonCount = 3;
    rows.buttonWidth = kButtonWidth;
    rows.buttonHeight = kButtonHeight;
  }
  DockToolbar* MakeBar(uint32_t dockFlags, int x = 0, int y = 0) {
    auto* bar = new DockToolbar(rows, FALSE);
    windows.push_back(bar);
    EXPECT_EQ(bar->Create(TRUE, x, y, dockFlags, String("Tools"), 0, HWND(), 0, 0), 0u);
    PumpMessages();
    return bar;
  }
  RECT ToolbarRect(DockToolbar* bar) {
    RECT rect = WindowRect(bar->GetToolbarControl());
    // The count of 2 converts both corners of the rect, taking it from screen to client
    // coordinates of the bar.
    MapWindowPoints(HWND(), bar->GetHandle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  std::string TipOf(DockToolbar* bar, UINT command) {
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = bar->GetHandle();
    info.hdr.idFrom = command;
    info.hdr.code = TTN_NEEDTEXTA;
    SendMessageA(bar->GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    // Copied into a string before info goes out of scope, since lpszText may point into the buffer
    // inside info.
    return info.lpszText ? info.lpszText : "";
  }

  TBBUTTON buttons[3] = {};
  ToolbarButtons rows;
};

TEST_F(DockToolbarTest, TheBarIsLaidOutByItsStation) {
  DockToolbar* top = MakeBar(kSiteTop);
  const SIZE max = top->GetMaxSize();
  EXPECT_EQ(max.cx, 3 * kButtonWidth);
  RECT rect = ToolbarRect(top);
  EXPECT_EQ(rect.top, 2);
  EXPECT_EQ(rect.right - rect.left, max.cx);
  EXPECT_EQ(rect.bottom - rect.top, max.cy);
  EXPECT_EQ(frame.GetToolbarCount(), 1);

  DockToolbar* left = MakeBar(kSiteLeft);
  rect = ToolbarRect(left);
  // On a side station the buttons stand in a column, so the measures swap: the width comes from
  // max.cy plus 1 and the height is the full 72 of max.cx.
  EXPECT_EQ(rect.right - rect.left, max.cy + 1);
  EXPECT_EQ(rect.bottom - rect.top, max.cx);
}

TEST_F(DockToolbarTest, AFloatingBarNarrowedWrapsButNeverBelowOneButton) {
  DockToolbar* bar = MakeBar(kSiteFloating, 300, 300);
  // A width of 29 holds one whole button, so it snaps to 24 and the three buttons wrap into three
  // lines, at least 66 high. A width of 1000 shrinks to the 72 that one line needs.
  SIZE size{kButtonWidth + 5, 200};
  bar->ConstrainSize(WMSZ_RIGHT, &size);
  EXPECT_EQ(size.cx, kButtonWidth);
  EXPECT_GE(size.cy, 3 * kButtonHeight);
  MINMAXINFO limits{};
  SendMessageA(bar->GetHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(limits.ptMinTrackSize.x, kButtonWidth);
  size = SIZE{1000, 200};
  bar->ConstrainSize(WMSZ_RIGHT, &size);
  EXPECT_EQ(size.cx, 3 * kButtonWidth);
  EXPECT_EQ(size.cy, kButtonHeight);
}

TEST_F(DockToolbarTest, TooltipsTakeTheShortNameAndTheShortcut) {
  TestCommands commands;
  auto* keys = new ShortcutKeys;
  keys->SetCmdTarget(&commands);
  ASSERT_EQ(keys->Add("Ctrl-N", "FileNew()"), 0u);
  app.application().SetShortcuts(keys);
  DockToolbar* bar = MakeBar(kSiteTop);
  // The setting is changed while the bar exists and shows in the next reply, so the text must be
  // put together on request and not when the bar is created.
  AppModule::Get()->GetDisplaySettings().showKeyInTooltip = 1;
  EXPECT_EQ(TipOf(bar, kNew), "New (Ctrl-N)");
  // No shortcut was added for this command, so no brackets follow the name even with the setting
  // on.
  EXPECT_EQ(TipOf(bar, kSave), "Save");
  EXPECT_EQ(TipOf(bar, kOpen), "");
  AppModule::Get()->GetDisplaySettings().showKeyInTooltip = 0;
  EXPECT_EQ(TipOf(bar, kNew), "New");
  // The shortcuts hold the address of the local commands object, so they are removed before it
  // goes out of scope.
  app.application().SetShortcuts(nullptr);
}

TEST_F(DockToolbarTest, HelpOverADockedButtonShowsHelpAndRunsNothing) {
  RecordingHelp help;
  Dialog::SetHelp(&help);
  DockToolbar* bar = MakeBar(kSiteTop);
  RECT button{};
  SendMessageA(bar->GetToolbarControl(), TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&button));
  HELPINFO info{};
  info.cbSize = sizeof(info);
  info.MousePos = POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  // HELPINFO carries the mouse position in screen coordinates, while TB_GETITEMRECT answers in
  // those of the toolbar.
  ClientToScreen(bar->GetToolbarControl(), &info.MousePos);
  frame.commands.clear();
  SendMessageA(bar->GetHandle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_TRUE(frame.commands.empty());
  ASSERT_EQ(help.helpIds.size(), 1u);
  // The help id is the command plus 0x10000, and the frame receives no command for it.
  EXPECT_EQ(help.helpIds[0], kSave + 0x10000);
  // In help mode the frame is asked with the command.
  SendMessageA(bar->GetHandle(), MsgContextHelp, 0, reinterpret_cast<LPARAM>(&info));
  ASSERT_EQ(frame.commands.size(), 1u);
  EXPECT_EQ(frame.commands[0], kSave);
  // Dialog was given the address of the local help object, so it is reset before that object is
  // destroyed.
  Dialog::SetHelp(nullptr);
}

TEST_F(DockToolbarTest, AButtonSendsItsCommandToTheMainWindow) {
  DockToolbar* bar = MakeBar(kSiteTop);
  RECT button{};
  SendMessageA(bar->GetToolbarControl(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button));
  frame.commands.clear();
  // A true click, 5 pixels inside the first button; press and release together must yield exactly
  // one command.
  MoveTo(bar->GetToolbarControl(), button.left + 5, button.top + 5);
  Button(MouseButton::Left, true);
  Button(MouseButton::Left, false);
  ASSERT_EQ(frame.commands.size(), 1u);
  EXPECT_EQ(frame.commands[0], kNew);
}

}  // namespace
