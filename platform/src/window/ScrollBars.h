// The scroll bars in a window's frame: their ranges and positions, where
// their arrows and thumb lie, what a click on them asks the window, and how
// they look.
#pragma once

#include "platform/window.h"
#include "window/Window.h"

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

  // What frame bars and the scroll bar control share. A bar's state changed
  // as SCROLLINFO asks, the position kept inside the range; answers whether
  // the bar is needed (or asked to stay, greyed).
  static bool Apply(Window::ScrollBar& state, const SCROLLINFO& info);
  static void Read(const Window::ScrollBar& state, SCROLLINFO* info);
  // Which part of a bar drawn in rect the point is on: the scroll code of an
  // arrow or the track beside the thumb, or SB_THUMBTRACK on the thumb.
  static WORD PartAt(const RECT& rect, int bar, const Window::ScrollBar& state, POINT at);
  // Where the thumb starts along the bar, and the position that puts it
  // at another start, as it is dragged.
  static int ThumbStart(const RECT& rect, int bar, const Window::ScrollBar& state);
  static int PosForThumbAt(const RECT& rect, int bar, const Window::ScrollBar& state, int thumbStart);
  // Arrows, thumb and the track filled with its brush.
  static void Draw(HDC dc, const RECT& rect, int bar, const Window::ScrollBar& state, HBRUSH track);
};

}  // namespace platform
