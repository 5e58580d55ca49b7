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
  // The same without the client edges, which lie inside the caption and
  // the menu bar.
  static int OuterBorderWidth(DWORD style, DWORD exStyle) {
    return BorderWidth(style, exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
  }
  static bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }
  // The caption bar's height, small for tool windows; 0 without a caption.
  static int CaptionHeight(DWORD style, DWORD exStyle) {
    if (!HasCaption(style)) return 0;
    return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) != 0 ? SM_CYSMCAPTION : SM_CYCAPTION);
  }
};

}  // namespace platform
