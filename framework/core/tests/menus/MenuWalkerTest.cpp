/*
 * Checks a walk over a three-level menu tree with one command on each level: 10, 20 and 30. The
 * walker must find the menu that directly holds an item, and must apply the states it gets from a
 * provider through the whole tree.
 */
#include "framework/core/menus/MenuWalker.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class Provider : public MenuStateProvider {
 public:
  int32_t QueryMenuState(uint32_t command, uint32_t queryFlags, LPARAM argument) override {
    EXPECT_EQ(queryFlags, 0u);
    EXPECT_EQ(argument, 77);
    auto found = states.find(command);
    // A command without an entry answers -1, which leaves its item as it was; 0 greys the item.
    return found == states.end() ? -1 : found->second;
  }
  std::map<uint32_t, int32_t> states;
};

UINT State(HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND); }

TEST(MenuWalkerTest, FindsTheSubmenuOfAnItemAndSetsTheStatesOfTheTree) {
  HMENU menu = CreatePopupMenu();
  HMENU view = CreatePopupMenu();
  HMENU zoom = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 10, "Top");
  AppendMenuA(menu, MF_POPUP, static_cast<UINT_PTR>(view.raw()), "View");
  AppendMenuA(view, MF_STRING, 20, "Grid");
  AppendMenuA(view, MF_POPUP, static_cast<UINT_PTR>(zoom.raw()), "Zoom");
  AppendMenuA(zoom, MF_STRING, 30, "200%");

  MENUITEMINFOA item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_ID;
  struct Case {
    UINT id;
    HMENU holder;
  };
  for (Case c : {Case{10, menu}, Case{20, view}, Case{30, zoom}, Case{99, HMENU{}}}) {
    item.wID = c.id;
    EXPECT_EQ(MenuWalker(menu).FindSubmenuOf(item), c.holder) << c.id;
  }
  // The id is still filled in, but the mask no longer declares it valid, so it must not be used.
  item.fMask = MIIM_STATE;
  item.wID = 30;
  EXPECT_EQ(MenuWalker(menu).FindSubmenuOf(item), HMENU{}) << "a description without an id finds nothing";

  Provider provider;
  provider.states = {{10, 0}, {30, 0x40000003}};
  EXPECT_EQ(MenuWalker(menu).UpdateStates(provider, 77), 0u);
  EXPECT_EQ(State(menu, 10) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(State(menu, 20) & (MF_GRAYED | MF_CHECKED), 0u) << "no state: kept";
  EXPECT_EQ(State(zoom, 30) & (MF_GRAYED | MF_CHECKED), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(State(zoom, 30) & MFT_RADIOCHECK, 0u) << "the walker writes no radio marks";
  // DestroyMenu is recursive, so the two submenus need no call of their own.
  DestroyMenu(menu);
}

}  // namespace
