// The virtual desktop's own interface: input fed into the window manager the
// way a display back end feeds it, for tests and for the back ends alike.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

enum class MouseButton { Left, Right, Middle };

// Times are in GetTickCount milliseconds; 0 stands for now.
void InjectMouseMove(int x, int y, DWORD time = 0);
void InjectMouseButton(MouseButton button, bool down, DWORD time = 0);
// Positive deltas turn the wheel away from the user, WHEEL_DELTA a notch.
void InjectMouseWheel(int delta, DWORD time = 0);
void InjectKey(UINT virtualKey, bool down, DWORD time = 0);
// Characters typed, as WM_CHAR messages to the focus window.
void InjectText(LPCSTR text);
// Files dropped where the mouse is, on the window there or the nearest parent
// that accepts files. FALSE when none does.
BOOL InjectDropFiles(const std::vector<std::string>& paths);

// The desktop's size, 1280 x 800 unless CORV_DESKTOP_SIZE (as "1600x900")
// says otherwise. A new size refits maximized windows to it and repaints
// every window; FALSE with ERROR_INVALID_PARAMETER for a side below 1 or
// above kMaxDesktopSide.
constexpr int kMaxDesktopSide = 8192;
BOOL SetDesktopSize(int width, int height);

// Writes what the desktop shows as an RGB PNG, replacing the file only once
// the whole image is written. FALSE (with the last error set) on failure.
BOOL SaveDesktopPng(LPCSTR path);
