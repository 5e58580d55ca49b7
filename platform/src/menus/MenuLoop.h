// The modal loop of an open menu: a popup tracked on its own or a window's
// menu bar, with the submenus opened from them. It follows the mouse and the
// keys (arrows, Return, Escape, mnemonics) until an item is chosen or the
// menu is dismissed, and tells the owner with WM_INITMENU,
// WM_INITMENUPOPUP and WM_MENUSELECT on the way.
#pragma once

#include "platform/menus.h"
#include "platform/window.h"

namespace platform {

// The property of an open popup's window that holds the menu it shows, for
// the test driver's listing.
constexpr const char* kPopupMenuProperty = "PlatformPopupMenu";

class MenuLoop {
 public:
  struct Choice {
    bool chosen = false;
    UINT command = 0;
  };
  static Choice TrackPopup(HMENU menu, UINT flags, POINT at, const RECT* exclude, HWND owner);
  // A window's system menu: WM_INITMENUPOPUP says so, the first item is
  // selected, and a second quick press on the caption icon chooses SC_CLOSE.
  static Choice TrackSystemMenu(HMENU menu, POINT at, HWND owner);
  // The bar of the window, opened by a press at a screen point on it; a
  // chosen item is posted to the window as WM_COMMAND.
  static void TrackBarByMouse(HWND window, POINT screen);
  // The bar opened from the keyboard: with a mnemonic the item it names,
  // with 0 the first item selected and nothing open.
  static void TrackBarByKey(HWND window, char key);
};

}  // namespace platform
