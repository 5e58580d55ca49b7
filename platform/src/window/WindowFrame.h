// The non-client parts a style gives a window in the classic look: the frame,
// the caption, the menu bar and the scroll bars, as insets from the window
// rectangle.
#pragma once

#include "platform/window.h"

namespace platform {

class WindowFrame {
 public:
  // Border and caption (and menu bar) insets, without scroll bars: what
  // AdjustWindowRectEx adds around a client rectangle.
  static RECT Insets(DWORD style, DWORD exStyle, bool menu);
  // The client rectangle of a window rectangle, scroll bars taken off.
  static RECT ClientOf(const RECT& window, DWORD style, DWORD exStyle, bool menu);
  // Thickness of the border part of the frame alone (no caption).
  static int BorderWidth(DWORD style, DWORD exStyle);
  static bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }
};

}  // namespace platform
