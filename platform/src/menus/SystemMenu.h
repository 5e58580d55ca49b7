// The system menu of a top-level window: Restore, Move, Size, Minimize,
// Maximize and Close, enabled as the window's style and state allow, opened
// under the caption's left end. The chosen command is sent to the window as
// WM_SYSCOMMAND.
#pragma once

#include "platform/window.h"

namespace platform {

class SystemMenu {
 public:
  static void Track(HWND window);
};

}  // namespace platform
