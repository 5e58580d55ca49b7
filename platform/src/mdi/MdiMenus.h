// What the frame's menus show of a client's children: the numbered list at
// the end of the Window menu, and a maximized child's system menu and
// buttons in the menu bar.
#pragma once

#include "mdi/MdiClient.h"

namespace platform {

class MdiMenus {
 public:
  // Builds the Window menu's list again: the first nine shown children
  // numbered in creation order (the active one in the ninth place when it
  // comes later), the active one checked, and "More Windows..." after them
  // when more are shown.
  static void List(MdiClientState& state);
  // A Window menu command: its child comes forward (out of its icon), or
  // "More Windows..." lets the user choose among all shown children. False
  // for any other command.
  static bool Choose(HWND client, MdiClientState& state, UINT id);
  // The child's system menu first in the frame's menu bar and its minimize,
  // restore and close buttons last; what was merged before leaves first.
  static void Merge(HWND client, MdiClientState& state, HWND child);
  static void Unmerge(HWND client, MdiClientState& state);
  // WM_MDISETMENU: answers the frame menu that was replaced.
  static HMENU SetMenus(HWND client, MdiClientState& state, HMENU frameMenu, HMENU windowMenu);
};

}  // namespace platform
