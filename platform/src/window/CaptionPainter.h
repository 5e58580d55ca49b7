// The caption bar of the classic look: its fill (plain or shaded towards the
// gradient colour), the small icon, the window text, and the buttons at its
// right end that the hit test answers for.
#pragma once

#include "platform/window.h"

namespace platform {

class CaptionPainter {
 public:
  // The close, maximize or restore, and minimize buttons of the style.
  static void Buttons(HDC dc, const RECT& caption, DWORD style, DWORD exStyle);
  // The class's small icon, else its icon; null when it has neither.
  static HICON SmallIcon(HWND window);
};

}  // namespace platform
