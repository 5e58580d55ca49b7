// One menu: its items in order. Every menu lives in the menu table; all of
// them are guarded by Menu::Lock(), since a lookup by command walks into
// submenus.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/HandleTable.h"
#include "platform/menus.h"

namespace platform {

struct MenuItem {
  UINT type = MFT_STRING;  // MFT_ bits
  UINT state = 0;          // MFS_ bits
  UINT id = 0;
  HMENU submenu;
  std::string text;
  ULONG_PTR data = 0;
  HBITMAP bitmap;  // MIIM_BITMAP's picture
};

class Menu : public PlatformObject {
 public:
  bool popup = false;
  std::vector<MenuItem> items;

  static std::recursive_mutex& Lock();
  static HMENU Add(bool popup);
  static std::shared_ptr<Menu> Find(HMENU menu);
  // Removes the menu and, depth first, every submenu of its items.
  static bool Destroy(HMENU menu);
};

// Where an item is: the menu that holds it and its position there.
struct MenuItemPlace {
  std::shared_ptr<Menu> menu;
  size_t index = 0;
  MenuItem* item() const { return &menu->items[index]; }
};

// By position in this menu, or by command id searched depth first through
// the submenus; false when there is no such item.
bool FindMenuItem(HMENU menu, UINT item, bool byPosition, MenuItemPlace* place);

// Puts the item before the one named (past the end by position appends).
bool InsertItem(HMENU menu, UINT position, bool byPosition, const MenuItem& item);

// The item AppendMenuA and its kin describe with MF_ flags.
MenuItem ItemFromFlags(UINT flags, UINT_PTR newItemId, LPCSTR newItem);

}  // namespace platform
