// Windows of other processes of this user, reached through the per-user
// socket: each process that makes a top-level window listens on its own
// socket in the runtime folder; a handle of another process's window is a
// local stand-in for (process, window).
#pragma once

#include "platform/window.h"

namespace platform {

// Starts this process's listener once; later calls do nothing.
void StartHandOverServer();

bool IsRemoteWindow(HWND window);
// Null when no other process has such a window.
HWND FindRemoteWindow(LPCSTR className, LPCSTR windowName);
LRESULT SendRemote(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ShowRemote(HWND window, int command);
BOOL IsRemoteIconic(HWND window);
BOOL SetRemoteForeground(HWND window);

}  // namespace platform
