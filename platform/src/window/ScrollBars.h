// The scroll bars in a window's frame: their ranges and positions, where
// their arrows and thumb lie, what a click on them asks the window, and how
// they look.
#pragma once

#include "platform/window.h"

namespace platform {

class ScrollBars {
 public:
  // The bar's rectangle in window coordinates; empty when the style has none.
  static RECT BarRect(HWND window, int bar);
  // A press at a screen point on a bar: WM_HSCROLL or WM_VSCROLL with the
  // part pressed, then SB_ENDSCROLL; a press on the thumb drags it until
  // the button comes up.
  static void Click(HWND window, int bar, POINT screen);
  static void Paint(HWND window, HDC windowDc, int bar);
};

}  // namespace platform
