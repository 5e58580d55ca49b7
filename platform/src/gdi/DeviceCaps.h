// What GetDeviceCaps reports for the screen. The window manager sets the
// desktop's size when it creates the desktop.
#pragma once

namespace platform {

void SetScreenSize(int width, int height);

}  // namespace platform
