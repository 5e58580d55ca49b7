// GetMenuItemInfoA/SetMenuItemInfoA/InsertMenuItemA: an item described field
// by field, as the mask says.
#include <algorithm>
#include <cstring>

#include "menus/Menu.h"
#include "platform/errors.h"
#include "platform/kernel.h"

using platform::FindMenuItem;
using platform::Menu;
using platform::MenuItem;
using platform::MenuItemPlace;

namespace {
// The fType bits an item keeps. Apply masks with this, so other bits a caller passes never reach
// the stored type.
constexpr UINT kTypeOnlyBits = MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_RADIOCHECK | MFT_SEPARATOR | MFT_RIGHTJUSTIFY;

// Each entry point runs this before reading any other field, and before taking the lock. The size
// must match exactly, so callers have to fill in cbSize.
bool SizeIsRight(const MENUITEMINFOA* info) {
  if (info != nullptr && info->cbSize == sizeof(MENUITEMINFOA)) return true;
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

// Fields whose mask bit is unset keep their value: the present one for SetMenuItemInfoA, the
// default one for InsertMenuItemA.
void Apply(const MENUITEMINFOA& info, MenuItem* item) {
  if (info.fMask & MIIM_STATE) item->state = info.fState;
  if (info.fMask & MIIM_ID) item->id = info.wID;
  if (info.fMask & MIIM_SUBMENU) item->submenu = info.hSubMenu;
  if (info.fMask & MIIM_DATA) item->data = info.dwItemData;
  if (info.fMask & MIIM_BITMAP) item->bitmap = info.hbmpItem;
  if (info.fMask & (MIIM_TYPE | MIIM_FTYPE)) item->type = info.fType & kTypeOnlyBits;
  // MIIM_TYPE covers type and text together, so it replaces the text unless the item becomes a
  // separator. MIIM_FTYPE alone leaves the text as it is.
  bool textGiven = (info.fMask & MIIM_STRING) || ((info.fMask & MIIM_TYPE) && !(info.fType & MFT_SEPARATOR));
  // A null pointer becomes an empty text, since a std::string must not be assigned from null.
  if (textGiven) item->text = info.dwTypeData != nullptr ? info.dwTypeData : "";
  // This comes last so that a separator set through MIIM_TYPE ends up without text even if
  // MIIM_STRING was given too.
  if ((info.fMask & MIIM_TYPE) && (info.fType & MFT_SEPARATOR)) item->text.clear();
}
}  // namespace

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
  if (!SizeIsRight(info)) return FALSE;
  std::lock_guard lock(Menu::Lock());
  MenuItemPlace place;
  if (!FindMenuItem(menu, item, byPosition != FALSE, &place)) return FALSE;
  const MenuItem& found = *place.item();
  if (info->fMask & MIIM_STATE) info->fState = found.state;
  if (info->fMask & MIIM_ID) info->wID = found.id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = found.submenu;
  if (info->fMask & MIIM_DATA) info->dwItemData = found.data;
  if (info->fMask & MIIM_BITMAP) info->hbmpItem = found.bitmap;
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = found.type;
  if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
    // Without a buffer the caller learns the length; with one the text is
    // cut to fit and still terminated.
    if (info->dwTypeData == nullptr || info->cch == 0) {
      // The length excludes the terminator, so a caller that allocates from it needs one more: 7
      // for "Options" calls for a buffer of 8.
      info->cch = static_cast<UINT>(found.text.size());
    } else {
      // The branch above has ruled out a cch of 0, so cch - 1 cannot wrap. With cch 5, "Options"
      // becomes "Opti" and cch comes back as 4.
      size_t copied = std::min<size_t>(found.text.size(), info->cch - 1);
      std::memcpy(info->dwTypeData, found.text.data(), copied);
      info->dwTypeData[copied] = '\0';
      info->cch = static_cast<UINT>(copied);
    }
  }
  return TRUE;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  if (!SizeIsRight(info)) return FALSE;
  std::lock_guard lock(Menu::Lock());
  MenuItemPlace place;
  if (!FindMenuItem(menu, item, byPosition != FALSE, &place)) return FALSE;
  Apply(*info, place.item());
  return TRUE;
}

BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  if (!SizeIsRight(info)) return FALSE;
  std::lock_guard lock(Menu::Lock());
  MenuItem added;
  // The item is complete before it is inserted, so the menu never holds a half-filled one.
  Apply(*info, &added);
  return platform::InsertItem(menu, item, byPosition != FALSE, added) ? TRUE : FALSE;
}
