// The menu bar of a top-level window: its items laid out along the band
// under the caption, painted there, and found under the mouse. An item the
// menu loop has open carries MFS_HILITE and is drawn in the highlight
// colours. The items a maximized MDI child lends the bar show pictures: its
// system menu as its small icon, and its minimize, restore and close
// buttons as caption buttons, drawn pushed while they carry MFS_HILITE.
#pragma once

#include <cstddef>
#include <vector>

#include "menus/Menu.h"
#include "platform/window.h"

namespace platform {

class MenuBar {
 public:
  struct Entry {
    MenuItem item;
    RECT rect;  // window coordinates
  };
  // The band in window coordinates; empty when the window shows no bar.
  static RECT Band(HWND window);
  static std::vector<Entry> Layout(HWND window);
  static void Paint(HWND window, HDC windowDc);
  // Paints the bar now, through the window's own DC.
  static void Redraw(HWND window);
  // The item at this position alone carries MFS_HILITE (SIZE_MAX: none),
  // and the bar is painted again.
  static void Highlight(HWND window, size_t index);
  // The position of the item under a screen point, SIZE_MAX for none.
  static size_t ItemAt(HWND window, POINT screen);
  // The same among entries the caller laid out already.
  static size_t ItemAt(HWND window, const std::vector<Entry>& entries, POINT screen);
  static bool IsSystemIcon(const MenuItem& item) { return item.bitmap == HBMMENU_SYSTEM; }
  // A minimize, restore or close button rather than a title.
  static bool IsButton(const MenuItem& item);
};

}  // namespace platform
