// What an accelerator's command finds in the window's menu bar. When the
// command is an item there, the window is told as if the user opened the
// menu (WM_INITMENU, then WM_INITMENUPOPUP for each popup on the way down
// to the item), so that it can update the item's state first; a grayed or
// disabled item, or any item of a minimized window, then takes no command.
#pragma once

#include "platform/window.h"

namespace platform {

class AcceleratorMenu {
 public:
  // Whether the accelerator may send its command to the window.
  static bool CommandAllowed(HWND window, UINT command);
};

}  // namespace platform
