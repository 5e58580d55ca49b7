// What every standard control does alike: its text, its font, repainting
// when text or enabling changes, and notifying its parent.
#pragma once

#include <string>

#include "platform/notify.h"
#include "platform/window.h"

namespace platform {

// The control's state, behind the pointer in its extra bytes: made on
// WM_NCCREATE, freed on WM_NCDESTROY (null from then on, as before creation).
template <typename State>
State* AttachedState(HWND window, UINT message) {
  if (message == WM_NCCREATE) SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(new State));
  auto* state = reinterpret_cast<State*>(GetWindowLongPtrA(window, 0));
  if (message == WM_NCDESTROY && state != nullptr) {
    SetWindowLongPtrA(window, 0, 0);
    delete state;
    return nullptr;
  }
  return state;
}

std::string ControlText(HWND window);

// WM_COMMAND to the parent with the control's id and this code.
void NotifyParent(HWND window, WORD code);

// WM_NOTIFY to the parent: fills the header with the control, its id and
// this code, and answers what the parent answered (0 without a parent).
LRESULT NotifyParent(HWND window, UINT code, NMHDR& header);

// Handles WM_SETFONT, WM_GETFONT, WM_SETTEXT and WM_ENABLE for a control
// that keeps its font in `font`; false for any other message.
bool CommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HFONT& font, LRESULT& result);

}  // namespace platform
