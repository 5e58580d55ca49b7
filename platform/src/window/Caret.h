// What the window manager tells the carets of the threads.
#pragma once

#include "platform/window.h"

namespace platform {

class Caret {
 public:
  // The window is going: a caret it owns goes with it, leaving its pixels to
  // the paint that the window's leaving brings.
  static void OwnerGone(HWND window);
};

}  // namespace platform
