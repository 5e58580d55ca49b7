/*
 * Walks a menu tree by giving each submenu a temporary walker of its own, so both operations
 * recurse depth first and treat only items without a submenu as commands.
 */
#include "framework/core/menus/MenuWalker.h"

#include "framework/core/commands/CmdTarget.h"

HMENU MenuWalker::FindSubmenuOf(const MENUITEMINFOA& item) const {
  // Without this mask bit wID need not hold a value, so nothing is searched.
  if ((item.fMask & MIIM_ID) == 0) return HMENU{};
  const int count = GetMenuItemCount(m_menu);
  for (int position = 0; position < count; ++position) {
    if (HMENU submenu = GetSubMenu(m_menu, position)) {
      if (HMENU found = MenuWalker(submenu).FindSubmenuOf(item)) return found;
    } else if (GetMenuItemID(m_menu, position) == item.wID) {
      return m_menu;
    }
  }
  return HMENU{};
}

Status MenuWalker::UpdateStates(MenuStateProvider& provider, LPARAM argument) const {
  const int count = GetMenuItemCount(m_menu);
  for (int position = 0; position < count; ++position) {
    if (HMENU submenu = GetSubMenu(m_menu, position)) {
      if (const Status status = MenuWalker(submenu).UpdateStates(provider, argument); status & 3) return status;
      // An item that opens a submenu gets no state of its own; only its contents are queried.
      continue;
    }
    ApplyMenuState(m_menu, position, provider.QueryMenuState(GetMenuItemID(m_menu, position), 0, argument), false);
  }
  return 0;
}
