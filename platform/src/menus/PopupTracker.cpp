// TrackPopupMenu/TrackPopupMenuEx: a popup menu tracked on its own, the
// chosen command answered or posted to the owner.
#include "menus/Menu.h"
#include "menus/MenuLoop.h"
#include "platform/window.h"

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
  if (platform::Menu::Find(menu) == nullptr || !IsWindow(owner)) return FALSE;
  platform::MenuLoop::Choice choice = platform::MenuLoop::TrackPopup(
      menu, flags, POINT{x, y}, params != nullptr ? &params->rcExclude : nullptr, owner);
  if (!choice.chosen) return FALSE;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(choice.command);
  PostMessageA(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(choice.command), 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
