// The menu bar of a top-level window: its items laid out along the band
// under the caption, painted there, and found under the mouse. An item the
// menu loop has open carries MFS_HILITE and is drawn in the highlight
// colours.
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
  // The position of the item under a screen point, SIZE_MAX for none.
  static size_t ItemAt(HWND window, POINT screen);
};

}  // namespace platform
