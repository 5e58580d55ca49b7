// Walks a menu tree for a state provider other than the command target:
// grid controls, document windows and panels set their menus' states with
// it, and find the submenu that holds an item.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "platform/menus.h"
#include "platform/types.h"

// Answers the state word of a command (negative: no state), as CmdTarget does.
class MenuStateProvider {
 public:
  virtual ~MenuStateProvider() = default;
  virtual int32_t QueryMenuState(uint32_t command, uint32_t queryFlags, LPARAM argument) = 0;
};

class MenuWalker {
 public:
  explicit MenuWalker(HMENU menu) : m_menu(menu) {}
  virtual ~MenuWalker() = default;

  // The (sub)menu that directly holds an item with the description's id
  // (when its mask names MIIM_ID), depth first in item order; null when none.
  HMENU FindSubmenuOf(const MENUITEMINFOA& item) const;
  // The states of the whole tree (no radio marks); answers 0, or the first
  // walk result with either low bit set.
  Status UpdateStates(MenuStateProvider& provider, LPARAM argument) const;

 private:
  HMENU m_menu;
};
