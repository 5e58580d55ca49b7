// What the child pages of a dialog share.
#pragma once

#include "framework/core/dialogs/Dialog.h"
#include "imaging/base/Status.h"
#include "platform/window.h"

// The page made from its template over the parent's placeholder, in its
// rectangle and place in Z order and with its id; the placeholder goes.
Status CreatePageOverPlaceholder(Dialog& page, UINT templateId, HWND parent, UINT placeholderId);

// Escape pressed inside a page closes the dialog the page sits in.
inline bool ForwardCancelToParent(HWND page, WPARAM wParam) {
  if (LOWORD(wParam) != IDCANCEL) return false;
  SendMessageA(GetParent(page), WM_COMMAND, IDCANCEL, 0);
  return true;
}
