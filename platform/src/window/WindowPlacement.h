// Where the window manager puts a window that is maximized.
#pragma once

#include "platform/window.h"

namespace platform {

// Its parent's client area with the frame pushed outside it; for a
// top-level window, what WM_GETMINMAXINFO answers.
RECT MaximizedRect(HWND window);
// A maximized window put back on that rectangle once its parent's client
// area changed.
void RefitMaximized(HWND window);

}  // namespace platform
