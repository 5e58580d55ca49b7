/*
 * Stores or reports the caller's font handle without ever deleting the font, and leaves the result
 * untouched when it returns false.
 */
#include "framework/controls/small/FontMessages.h"

bool OnFontMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HFONT& font, LRESULT* result) {
  if (message == WM_SETFONT) {
    font = HFONT(static_cast<uint32_t>(wParam));
    if (lParam) {
      InvalidateRect(window, nullptr, FALSE);
    }
    *result = 0;
    return true;
  }
  if (message == WM_GETFONT) {
    *result = static_cast<LRESULT>(font.value);
    return true;
  }
  return false;
}
