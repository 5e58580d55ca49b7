// Controls made in place of a dialog's placeholder item: same rectangle, the
// placeholder's place in Z order, its id kept.
#pragma once

#include "framework/core/windows/Window.h"
#include "platform/window.h"

// A dialog's placeholder item and its rectangle in dialog coordinates; null
// when the dialog has no such item.
HWND FindPlaceholder(HWND dialog, UINT controlId, RECT* rect);
// The control made for a placeholder goes right after it in Z order, and the
// placeholder is destroyed.
void ReplacePlaceholder(HWND placeholder, HWND control);

// Makes the control over the placeholder's rectangle through
// create(x, y, width, height) and puts it in the placeholder's place; 0x40002
// when the dialog has no such item.
template <typename CreateControl>
Status CreateOverPlaceholder(HWND dialog, UINT controlId, const Window& control, CreateControl create) {
  RECT rect{};
  const HWND placeholder = FindPlaceholder(dialog, controlId, &rect);
  if (!placeholder) {
    return kStatusFailed;
  }
  const Status status = create(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  if (status == 0) {
    ReplacePlaceholder(placeholder, control.GetHandle());
  }
  return status;
}
