// What the child pages of a dialog share.
#pragma once

#include "platform/window.h"

// Escape pressed inside a page closes the dialog the page sits in.
inline bool ForwardCancelToParent(HWND page, WPARAM wParam) {
  if (LOWORD(wParam) != IDCANCEL) return false;
  SendMessageA(GetParent(page), WM_COMMAND, IDCANCEL, 0);
  return true;
}
