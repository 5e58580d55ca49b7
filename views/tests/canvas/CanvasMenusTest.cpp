/*
 * Loads the canvas context menus from the resources and checks their contents and how the frame's
 * command states are applied to them.
 */
#include "views/canvas/CanvasMenus.h"

#include <gtest/gtest.h>

#include "framework/core/commands/CmdTarget.h"
#include "framework/core/menus/Menu.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

class CanvasMenusTest : public ViewFrameFixture {};

}  // namespace

// Separators and submenus count as items too. GetMenuItemID gives -1 for a submenu, so the last
// item has to be a plain command.
TEST_F(CanvasMenusTest, TheMenusHoldTheirItems) {
  struct Case {
    UINT id;
    int items;
    UINT last;
  };
  const Case cases[] = {{kCanvasMenu, 19, 14208}, {kSelectionMenu, 19, 14208}, {kSelectionGrabMenu, 23, 14208}};
  for (const Case& c : cases) {
    Menu menu;
    ASSERT_EQ(menu.Load(c.id), 0u) << c.id;
    ASSERT_TRUE(menu.GetPopup()) << c.id;
    EXPECT_EQ(GetMenuItemCount(menu.GetPopup()), c.items) << c.id;
    EXPECT_EQ(GetMenuItemID(menu.GetPopup(), c.items - 1), c.last) << c.id;
  }
}

// A state of 0 greys an item, whereas a command missing from commandStates keeps the state it was
// loaded with. Lookups by command also search submenus, which is how 14182 is found from the top
// popup.
TEST_F(CanvasMenusTest, ItemsTakeTheFramesStatesAndKeepTheirsWithoutAnAnswer) {
  frame.commandStates[57643] = 0;
  frame.commandStates[15009] = kCmdEnabled | kCmdChecked;
  frame.commandStates[14182] = 0;
  Menu menu;
  ASSERT_EQ(menu.Load(kCanvasMenu), 0u);
  HMENU popup = menu.GetPopup();
  ApplyCommandStates(popup, frame);
  EXPECT_NE(GetMenuState(popup, 57643, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_NE(GetMenuState(popup, 15009, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(GetMenuState(popup, 15009, MF_BYCOMMAND) & MF_GRAYED, 0u);
  // Inside the Zoom submenu too.
  EXPECT_NE(GetMenuState(popup, 14182, MF_BYCOMMAND) & MF_GRAYED, 0u);
  // Commands the frame does not answer stay enabled.
  EXPECT_EQ(GetMenuState(popup, 57644, MF_BYCOMMAND) & MF_GRAYED, 0u);
}
