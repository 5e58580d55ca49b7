// Which window a point falls on for a thread: windows of that thread that
// answer HTTRANSPARENT let the point through to the window beneath.
#pragma once

#include "platform/window.h"

namespace platform {

// askingThread 0 stands for the thread of the topmost window under the point,
// the one that will get the mouse message.
HWND WindowUnderPoint(POINT point, DWORD askingThread);

}  // namespace platform
