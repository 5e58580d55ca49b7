// What every standard control does alike: its text, its font, repainting
// when text or enabling changes, and notifying its parent.
#pragma once

#include <string>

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

// An item's text from a list control, asked with its length and text
// messages (LB_GETTEXTLEN and LB_GETTEXT, or the CB_ pair); empty for a bad index.
std::string ItemTextOf(HWND control, UINT lengthMessage, UINT textMessage, int index);

// The first line (or item) a WM_VSCROLL code asks a scrolled view to show,
// from the one shown now, a page and the last first one; not yet clamped.
int ScrollTarget(HWND window, WORD code, int top, int page, int last);

// The height of the font's characters (the system font's for none).
int FontHeight(HWND window, HFONT font);

// WM_COMMAND to the parent with the control's id and this code.
void NotifyParent(HWND window, WORD code);
// The same to another window: a combo box's list tells its combo box.
void NotifyOwner(HWND owner, HWND window, WORD code);

// Handles WM_SETFONT, WM_GETFONT, WM_SETTEXT and WM_ENABLE for a control
// that keeps its font in `font`; false for any other message.
bool CommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HFONT& font, LRESULT& result);

}  // namespace platform
