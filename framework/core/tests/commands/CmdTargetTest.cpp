/*
 * Checks the lookup in a command table and the two places where a target's answers become visible,
 * menus and toolbars. UpdateMenu and UpdateToolbar ask the virtual QueryState about an item's id
 * and turn the answer into state bits, which the tests read back from the control. In an answer
 * bit 0 means enabled, bit 1 checked and bit 30 a radio mark, while -1 leaves the item as it is.
 */
#include "framework/core/commands/CmdTarget.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/commctrl_bars.h"
#include "platform/menus.h"
#include "platform/window.h"

namespace {

// SetCommandTable is given no length, so the rows are counted up to the one with kCmdTableEnd,
// which is not counted itself.
const CmdTableEntry kTable[] = {
    {"FileNew", 57600, 0},
    {"FileOpen", 57601, 2},
    {"EditUndo", 57643, 0},
    {nullptr, kCmdTableEnd, 0},
};

TEST(CmdTargetTest, CountsRowsUpToTheEndRowAndFindsNamesExactly) {
  CmdTarget target;
  EXPECT_EQ(target.SetCommandTable(kTable), 0);
  EXPECT_EQ(target.GetCommandCount(), 3u);
  // Results are compared by address, so a lookup has to answer with the row inside kTable.
  struct Case {
    const char* name;
    const CmdTableEntry* found;
  } cases[] = {
      {"FileNew", &kTable[0]}, {"EditUndo", &kTable[2]}, {"filenew", nullptr}, {"File", nullptr}, {nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(target.FindCommand(c.name), c.found) << (c.name ? c.name : "(null)");
  }
}

TEST(CmdTargetTest, WithoutTableNothingIsFoundAndTheBaseEnablesEveryCommand) {
  CmdTarget target;
  EXPECT_EQ(target.FindCommand("FileNew"), nullptr);
  EXPECT_EQ(target.QueryState(57600, 0), 1);
  target.SetCommandTable(nullptr);
  EXPECT_EQ(target.GetCommandCount(), 0u);
}

// Answers the states a test gives; a command it was not given has none.
class ScriptedTarget : public CmdTarget {
 public:
  int32_t QueryState(uint32_t command, uint32_t queryFlags) override {
    flags[command] = queryFlags;
    auto found = states.find(command);
    return found == states.end() ? -1 : found->second;
  }
  std::map<uint32_t, int32_t> states;
  std::map<uint32_t, uint32_t> flags;
};

MENUITEMINFOA Item(HMENU menu, UINT id) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  // The radio mark is a type bit and not a state bit, so both parts are asked for.
  info.fMask = MIIM_STATE | MIIM_FTYPE;
  GetMenuItemInfoA(menu, id, FALSE, &info);
  return info;
}

TEST(CmdTargetTest, MenuItemsAndSubmenusTakeTheirStatesInOneCall) {
  HMENU menu = CreatePopupMenu();
  HMENU submenu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 100, "Disabled");
  AppendMenuA(menu, MF_STRING, 101, "Checked");
  AppendMenuA(menu, MF_STRING | MF_CHECKED, 102, "Keeps its state");
  // With MF_POPUP the id argument carries the submenu's handle.
  AppendMenuA(menu, MF_POPUP, static_cast<UINT_PTR>(submenu.raw()), "More");
  AppendMenuA(submenu, MF_STRING, 200, "Radio");
  AppendMenuA(submenu, MF_STRING, 201, "Checked and disabled");
  ScriptedTarget target;
  // Item 102 is left out, so its answer is -1 and the check mark it was created with survives.
  // Item 201 has the checked bit without the enabled bit, so it ends up both checked and grayed.
  target.states = {{100, 0}, {101, 3}, {200, 0x40000003}, {201, 2}};
  EXPECT_EQ(target.UpdateMenu(menu), 0u);
  struct Case {
    HMENU menu;
    UINT id;
    UINT state;
    bool radio;
  };
  for (Case c : {Case{menu, 100, MFS_GRAYED, false}, Case{menu, 101, MFS_CHECKED, false},
                 Case{menu, 102, MFS_CHECKED, false}, Case{submenu, 200, MFS_CHECKED, true},
                 Case{submenu, 201, MFS_CHECKED | MFS_GRAYED, false}}) {
    const MENUITEMINFOA item = Item(c.menu, c.id);
    EXPECT_EQ(item.fState & (MFS_GRAYED | MFS_CHECKED), c.state) << c.id;
    EXPECT_EQ((item.fType & MFT_RADIOCHECK) != 0, c.radio) << c.id;
    EXPECT_EQ(target.flags[c.id], 0u);
  }
  // This destroys the attached submenu too.
  DestroyMenu(menu);
}

TEST(CmdTargetTest, ToolbarButtonsTakeEnabledAndCheckedAndKeepTheirOtherBits) {
  InitCommonControls();
  HWND toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_POPUP, 0, 0, 200, 30, HWND{}, HMENU{}, HINSTANCE{},
                                 nullptr);
  ASSERT_TRUE(toolbar);
  // A toolbar has to be told the size of TBBUTTON before buttons are added.
  SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBBUTTON buttons[3] = {};
  const int ids[3] = {300, 301, 302};
  for (int i = 0; i < 3; ++i) {
    buttons[i].iBitmap = -1;
    buttons[i].idCommand = ids[i];
    buttons[i].fsState = TBSTATE_ENABLED | TBSTATE_WRAP;
  }
  ASSERT_TRUE(SendMessageA(toolbar, TB_ADDBUTTONSA, 3, reinterpret_cast<LPARAM>(buttons)));
  ScriptedTarget target;
  // Button 300 becomes checked and loses its enabled bit, 301 stays enabled, and 302 has no answer
  // and keeps what it had. The answers say nothing about wrapping, so that bit must survive on all
  // three.
  target.states = {{300, 2}, {301, 1}};
  EXPECT_EQ(target.UpdateToolbar(toolbar), 0u);
  struct Case {
    int id;
    BYTE state;
  };
  for (Case c : {Case{300, TBSTATE_CHECKED | TBSTATE_WRAP}, Case{301, TBSTATE_ENABLED | TBSTATE_WRAP},
                 Case{302, TBSTATE_ENABLED | TBSTATE_WRAP}}) {
    TBBUTTONINFOA info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_STATE;
    // Without TBIF_BYINDEX in the mask, wParam is a command id and not a position.
    SendMessageA(toolbar, TB_GETBUTTONINFOA, static_cast<WPARAM>(c.id), reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.fsState & (TBSTATE_CHECKED | TBSTATE_ENABLED | TBSTATE_WRAP), c.state) << c.id;
  }
  EXPECT_EQ(target.flags[300], kQueryForToolbar);
  DestroyWindow(toolbar);
}

}  // namespace
