/*
 * Measures a font to get the pixel size of dialog units, and scales rectangles from those units to
 * pixels. A dialog is scaled by the base units kept in its own state, while GetDialogBaseUnits
 * measures the system font once and keeps the answer.
 */
#include <cmath>

#include "dialogs/DialogState.h"

namespace platform {

SIZE FontBaseUnits(HFONT font) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA metrics{};
  SIZE extent{};
  GetTextMetricsA(dc, &metrics);
  // An extent of 338 pixels gives 338 / 26 = 13, then (13 + 1) / 2 = 7, which is 6.5 rounded up.
  GetTextExtentPoint32A(dc, kAlphabet, sizeof kAlphabet - 1, &extent);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The width of the whole alphabet over 52, rounded.
  SIZE units{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
  // A failed measurement leaves zeros, which would collapse every scaled rectangle to nothing.
  if (units.cx <= 0) units.cx = 1;
  if (units.cy <= 0) units.cy = 1;
  return units;
}

}  // namespace platform

LONG GetDialogBaseUnits() {
  static const SIZE units = platform::FontBaseUnits(nullptr);
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(units.cx), static_cast<WORD>(units.cy)));
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  platform::DialogState* state = platform::DialogState::Of(dialog);
  if (!state || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Rounds to the nearest pixel: 50 horizontal units at a base width of 7 are 87.5, so 88.
  auto scale = [](LONG value, LONG units, LONG parts) {
    return static_cast<LONG>(std::lround(static_cast<double>(value) * units / parts));
  };
  rect->left = scale(rect->left, state->baseUnits.cx, 4);
  rect->right = scale(rect->right, state->baseUnits.cx, 4);
  rect->top = scale(rect->top, state->baseUnits.cy, 8);
  rect->bottom = scale(rect->bottom, state->baseUnits.cy, 8);
  return TRUE;
}
