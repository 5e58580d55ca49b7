// The toolbar, status bar, tooltip and trackbar classes, registered with the
// standard controls, their default font and the relay of mouse messages to
// a tooltip.
#pragma once

#include "platform/commctrl_bars.h"

namespace platform {

LRESULT CALLBACK ToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TooltipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TrackbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterBarClasses();

// The control's font, or the default GUI font while it has none.
HFONT FontOrDefault(HFONT font);

// Hands a tooltip a mouse message of a tool's window as TTM_RELAYEVENT,
// with the message time and the cursor's place.
void RelayMouseMessage(HWND tip, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
