/*
 * Measures a placeholder item and swaps a new control into its place.
 */
#include "framework/controls/fields/Placeholder.h"

#include "platform/dialogs.h"

HWND FindPlaceholder(HWND dialog, UINT controlId, RECT* rect) {
  const HWND placeholder = GetDlgItem(dialog, static_cast<int>(controlId));
  if (!placeholder) {
    return HWND();
  }
  GetWindowRect(placeholder, rect);
  // A RECT is read as two points, so both corners are mapped from screen to dialog coordinates.
  MapWindowPoints(HWND(), dialog, reinterpret_cast<POINT*>(rect), 2);
  return placeholder;
}

void ReplacePlaceholder(HWND placeholder, HWND control) {
  // Must precede the destruction, as the placeholder marks the Z-order position.
  SetWindowPos(control, placeholder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  DestroyWindow(placeholder);
}
