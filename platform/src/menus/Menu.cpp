/*
 * Keeps menus in a handle table and finds, inserts and destroys their items. An item refers to its
 * popup only by handle, so each walk into a submenu goes back through the table. FindMenuItem
 * turns a position or a command into a place, and InsertItem uses it to insert by command. Nothing
 * here takes Menu::Lock() itself; a caller such as AcceleratorMenu holds it around its walk.
 */
#include "menus/Menu.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/kernel.h"

namespace platform {

namespace {
constexpr uint32_t kFirstMenuHandle = 0x00200000;
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
constexpr UINT kTypeFlags = MF_MENUBARBREAK | MF_MENUBREAK | MF_SEPARATOR | MF_RIGHTJUSTIFY;

// The table is never deleted, so it stays usable while static objects are destroyed at exit.
HandleTable& Table() {
  static HandleTable* table = new HandleTable(kFirstMenuHandle);
  return *table;
}

bool FindByCommand(const std::shared_ptr<Menu>& menu, UINT id, MenuItemPlace* place, int depth) {
  // Menus are trees, but a submenu handle can be put into its own tree
  // through SetMenuItemInfoA; the depth bound keeps such a loop finite.
  constexpr int kMaxDepth = 64;
  if (depth > kMaxDepth) return false;
  for (size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem& item = menu->items[i];
    if (!item.submenu && item.id == id) {
      *place = MenuItemPlace{menu, i};
      return true;
    }
    if (item.submenu) {
      // The submenu is searched before the id of the item that opens it, so on equal ids the inner
      // item wins.
      if (auto sub = Menu::Find(item.submenu); sub != nullptr && FindByCommand(sub, id, place, depth + 1)) return true;
      if (item.id == id) {
        *place = MenuItemPlace{menu, i};
        return true;
      }
    }
  }
  return false;
}
}  // namespace

// Being recursive, the lock can be taken again by a thread that already holds it.
std::recursive_mutex& Menu::Lock() {
  static std::recursive_mutex* lock = new std::recursive_mutex;
  return *lock;
}

HMENU Menu::Add(bool popup) {
  auto menu = std::make_shared<Menu>();
  menu->popup = popup;
  return HMENU(Table().Insert(menu));
}

std::shared_ptr<Menu> Menu::Find(HMENU menu) { return Table().FindAs<Menu>(menu.raw()); }

bool Menu::Destroy(HMENU handle) {
  // The menu leaves the table before its items are walked, so a menu that contains itself is not
  // found a second time and the recursion ends.
  auto menu = std::dynamic_pointer_cast<Menu>(Table().Remove(handle.raw()));
  if (menu == nullptr) return false;
  for (const MenuItem& item : menu->items) {
    if (item.submenu) Destroy(item.submenu);
  }
  return true;
}

bool FindMenuItem(HMENU handle, UINT item, bool byPosition, MenuItemPlace* place) {
  auto menu = Menu::Find(handle);
  if (menu == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
  }
  if (byPosition) {
    if (item >= menu->items.size()) return false;
    *place = MenuItemPlace{menu, item};
    return true;
  }
  return FindByCommand(menu, item, place, 0);
}

bool InsertItem(HMENU handle, UINT position, bool byPosition, const MenuItem& item) {
  auto menu = Menu::Find(handle);
  if (menu == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
  }
  if (byPosition) {
    // Position 0xFFFFFFFF in a menu of three items is clamped to 3, which appends.
    size_t at = std::min<size_t>(position, menu->items.size());
    menu->items.insert(menu->items.begin() + static_cast<ptrdiff_t>(at), item);
    return true;
  }
  MenuItemPlace place;
  if (!FindMenuItem(handle, position, false, &place)) return false;
  // The new item goes into the menu where the command was found, which may be a submenu of the one
  // passed in.
  place.menu->items.insert(place.menu->items.begin() + static_cast<ptrdiff_t>(place.index), item);
  return true;
}

MenuItem ItemFromFlags(UINT flags, UINT_PTR newItemId, LPCSTR newItem) {
  MenuItem item;
  item.type = flags & kTypeFlags;
  item.state = flags & kStateFlags;
  item.id = static_cast<UINT>(newItemId);
  // With MF_POPUP the one argument serves as both the item's id and its submenu handle.
  if (flags & MF_POPUP) item.submenu = HMENU(static_cast<uint32_t>(newItemId));
  if (!(flags & MF_SEPARATOR) && newItem != nullptr) item.text = newItem;
  return item;
}

}  // namespace platform
