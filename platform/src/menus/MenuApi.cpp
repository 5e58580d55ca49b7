// Building and querying menus by command id or by position.
#include <algorithm>
#include <cstring>

#include "menus/Menu.h"
#include "platform/errors.h"
#include "platform/kernel.h"

using platform::FindMenuItem;
using platform::ItemFromFlags;
using platform::Menu;
using platform::MenuItem;
using platform::MenuItemPlace;

namespace {
// Doubles as the failure result of the state and id queries, as the far position AppendMenuA
// passes, and as the request for no default in SetMenuDefaultItem.
constexpr UINT kNoItem = 0xFFFFFFFFu;
constexpr UINT kEnableFlags = MF_GRAYED | MF_DISABLED;

bool ByPosition(UINT flags) { return (flags & MF_BYPOSITION) != 0; }

// Removes the item; its submenu is destroyed with it when asked.
BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroySubmenu) {
  // The lock covers the lookup as well as the erase, because place points into the menu's own item
  // list and another thread's change would leave its index stale.
  std::lock_guard lock(Menu::Lock());
  MenuItemPlace place;
  if (!FindMenuItem(menu, position, ByPosition(flags), &place)) return FALSE;
  // The handle is read before the erase, since the item that holds it is gone afterwards. The
  // erase goes through place.menu, the menu the lookup found the item in.
  HMENU submenu = place.item()->submenu;
  place.menu->items.erase(place.menu->items.begin() + static_cast<ptrdiff_t>(place.index));
  if (destroySubmenu && submenu) Menu::Destroy(submenu);
  return TRUE;
}
}  // namespace

HMENU CreateMenu() { return Menu::Add(false); }

HMENU CreatePopupMenu() { return Menu::Add(true); }

BOOL DestroyMenu(HMENU menu) {
  std::lock_guard lock(Menu::Lock());
  if (Menu::Destroy(menu)) return TRUE;
  SetLastError(ERROR_INVALID_MENU_HANDLE);
  return FALSE;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR newItemId, LPCSTR newItem) {
  std::lock_guard lock(Menu::Lock());
  return platform::InsertItem(menu, position, ByPosition(flags), ItemFromFlags(flags, newItemId, newItem)) ? TRUE
                                                                                                            : FALSE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR newItemId, LPCSTR newItem) {
  // MF_BYPOSITION is forced so that kNoItem is taken as a position past the last item and not as a
  // command id to look for.
  return InsertMenuA(menu, kNoItem, (flags & ~MF_BYCOMMAND) | MF_BYPOSITION, newItemId, newItem);
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR newItemId, LPCSTR newItem) {
  std::lock_guard lock(Menu::Lock());
  MenuItemPlace place;
  if (!FindMenuItem(menu, position, ByPosition(flags), &place)) return FALSE;
  MenuItem replacement = ItemFromFlags(flags, newItemId, newItem);
  // The old submenu must be noted before the item is overwritten. If the new item names the same
  // submenu, destroying it would leave the item with a dead handle, hence the comparison.
  HMENU old = place.item()->submenu;
  *place.item() = replacement;
  // The replaced item's submenu goes with it unless it stays on the item.
  if (old && old != replacement.submenu) Menu::Destroy(old);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, true); }

// Unlike DeleteMenu, this leaves the submenu alive, so the caller still owns its handle and can
// attach it elsewhere or destroy it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, false); }

HMENU GetSubMenu(HMENU menu, int position) {
  std::lock_guard lock(Menu::Lock());
  MenuItemPlace place;
  // Negative positions are refused before the cast, which would turn -1 into 0xFFFFFFFF. Null is
  // the answer both for a missing item and for one without a submenu.
  if (position < 0 || !FindMenuItem(menu, static_cast<UINT>(position), true, &place)) return nullptr;
  return place.item()->submenu;
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard lock(Menu::Lock());
  auto found = Menu::Find(menu);
  if (found == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    // An existing menu without items returns 0, so -1 tells a bad handle apart from an empty menu.
    return -1;
  }
  return static_cast<int>(found->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard lock(Menu::Lock());
  MenuItemPlace place;
  if (position < 0 || !FindMenuItem(menu, static_cast<UINT>(position), true, &place)) return kNoItem;
  // An item that opens a submenu reports kNoItem, the same value as a position that does not
  // exist.
  return place.item()->submenu ? kNoItem : place.item()->id;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  std::lock_guard lock(Menu::Lock());
  MenuItemPlace place;
  if (!FindMenuItem(menu, item, ByPosition(enable), &place)) return kNoItem;
  // The old bits are taken before the change because they are the result. With a state of
  // MF_GRAYED | MF_CHECKED (9) and enable 0, the call returns 1 and leaves 8: the check mark is
  // untouched.
  UINT previous = place.item()->state & kEnableFlags;
  place.item()->state = (place.item()->state & ~kEnableFlags) | (enable & kEnableFlags);
  return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  std::lock_guard lock(Menu::Lock());
  MenuItemPlace place;
  // kNoItem cannot be mistaken for a previous state, which is either 0 or MF_CHECKED.
  if (!FindMenuItem(menu, item, ByPosition(check), &place)) return kNoItem;
  DWORD previous = place.item()->state & MF_CHECKED;
  place.item()->state = (place.item()->state & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  std::lock_guard lock(Menu::Lock());
  MenuItemPlace from;
  MenuItemPlace to;
  bool byPosition = ByPosition(flags);
  // Both ends must lie in one menu and in order. The test comes before the loop, so a bad range
  // changes nothing.
  if (!FindMenuItem(menu, first, byPosition, &from) || !FindMenuItem(menu, last, byPosition, &to) ||
      from.menu != to.menu || from.index > to.index) {
    return FALSE;
  }
  // The group is the run of items from first to last in the menu that holds
  // them; exactly the chosen one ends up checked with a radio mark.
  bool found = false;
  for (size_t i = from.index; i <= to.index; ++i) {
    MenuItem& item = from.menu->items[i];
    // By position, check is an index into the same menu as first and last. By command, items with
    // a submenu are passed over even if their id matches.
    bool chosen = byPosition ? i == check : (!item.submenu && item.id == check);
    if (chosen) {
      item.type |= MFT_RADIOCHECK;
      item.state |= MFS_CHECKED;
      found = true;
    } else {
      item.type &= ~MFT_RADIOCHECK;
      item.state &= ~MFS_CHECKED;
    }
  }
  // A check value outside the range still clears the group. By position with first 2, last 4 and
  // check 3, items 2 and 4 are cleared and the result is TRUE; with check 7 all three are cleared
  // and the result is FALSE.
  return found ? TRUE : FALSE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  std::lock_guard lock(Menu::Lock());
  auto target = Menu::Find(menu);
  if (target == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // Only this menu's own items are looked at: each menu has its own default.
  auto chosen = target->items.end();
  // With kNoItem the search is skipped and chosen stays at the end, so the code below clears the
  // old default and sets none.
  if (item != kNoItem) {
    if (byPosition) {
      if (item < target->items.size()) chosen = target->items.begin() + item;
    } else {
      chosen = std::find_if(target->items.begin(), target->items.end(),
                            [item](const MenuItem& candidate) { return candidate.id == item; });
    }
    // Failing here, before any state is touched, keeps the existing default. Position 3 in a menu
    // of three items ends up here.
    if (chosen == target->items.end()) return FALSE;
  }
  for (MenuItem& each : target->items) each.state &= ~MFS_DEFAULT;
  if (chosen != target->items.end()) chosen->state |= MFS_DEFAULT;
  return TRUE;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int maxCount, UINT flags) {
  std::lock_guard lock(Menu::Lock());
  MenuItemPlace place;
  if (!FindMenuItem(menu, item, ByPosition(flags), &place)) return 0;
  const std::string& label = place.item()->text;
  // A null buffer asks for the full length, without the terminator.
  if (text == nullptr) return static_cast<int>(label.size());
  if (maxCount <= 0) return 0;
  // maxCount counts the terminator. "Options" with a maxCount of 5 is cut to "Opti" and returns 4.
  // The test above keeps maxCount - 1 from going negative and turning into a huge size.
  size_t copied = std::min(label.size(), static_cast<size_t>(maxCount - 1));
  std::memcpy(text, label.data(), copied);
  text[copied] = '\0';
  return static_cast<int>(copied);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard lock(Menu::Lock());
  MenuItemPlace place;
  if (!FindMenuItem(menu, item, ByPosition(flags), &place)) return kNoItem;
  const MenuItem& found = *place.item();
  UINT result = found.type | found.state;
  if (found.submenu) {
    auto sub = Menu::Find(found.submenu);
    UINT count = sub != nullptr ? static_cast<UINT>(sub->items.size()) : 0;
    // For a submenu the second byte carries its item count, so the type and state bits above the
    // low byte are dropped. A grayed item (0x1 in the low byte) with three entries gives 0x0300 |
    // 0x01 | MF_POPUP (0x10) = 0x0311. The count wraps at 256.
    result = ((count & 0xFF) << 8) | (result & 0xFF) | MF_POPUP;
  }
  return result;
}
