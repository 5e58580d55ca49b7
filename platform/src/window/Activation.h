// Focus and activation moves with their messages.
#pragma once

#include "platform/window.h"

namespace platform {

class Activation {
 public:
  // Makes a top-level window the active one: WM_NCACTIVATE and WM_ACTIVATE
  // to the old and the new, WM_ACTIVATEAPP when the program gains or loses
  // its last active window. state is WA_ACTIVE or WA_CLICKACTIVE.
  static HWND Activate(HWND window, WORD state);
  // Before a window goes: the focus leaves it and its children, and an
  // active window hands activation to its owner or another top-level window.
  static void WindowGoing(HWND window);
  // The topmost visible, enabled top-level window the disabled one owns,
  // directly or through its owned windows (a modal box over its frame); null
  // when there is none.
  static HWND EnabledPopupOf(HWND owner);
};

}  // namespace platform
