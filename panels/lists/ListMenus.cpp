/*
 * Copies the entries of a resource menu's first popup to the end of a caller's menu, in order, by
 * text and command id; 0 means success, and both failures leave the caller's menu untouched.
 */
#include "panels/lists/ListMenus.h"

#include "framework/core/menus/Menu.h"

Status CopyMenuItems(UINT id, HMENU menu) {
  Menu source;
  if (source.Load(id) != 0) return 0x60002;
  const HMENU popup = source.GetPopup();
  if (!popup) return 0x60002;
  const int count = GetMenuItemCount(popup);
  for (int position = 0; position < count; ++position) {
    const UINT command = GetMenuItemID(popup, position);
    char text[128] = {};
    GetMenuStringA(popup, static_cast<UINT>(position), text, sizeof(text), MF_BYPOSITION);
    if (command == 0 && text[0] == '\0') {
      // Windows reports id 0 and no text for a separator. Other entries are appended as plain
      // strings, so checked or greyed states do not carry over.
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuA(menu, MF_STRING, command, text);
    }
  }
  return 0;
}
