// The toolbar, status bar, tooltip and trackbar classes, registered with the
// standard controls, and the WM_NOTIFY plumbing they share.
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

// BeginPaint with the client area filled in the face colour.
HDC BeginFacePaint(HWND window, PAINTSTRUCT* paint, RECT* client);

// Fills the header and sends WM_NOTIFY to `to`; 0 when there is no one to
// tell.
LRESULT SendNotify(HWND to, HWND from, UINT_PTR id, UINT code, NMHDR* header);
// The same from a control, with its id, to its parent.
LRESULT NotifyParentOf(HWND control, UINT code, NMHDR* header);

}  // namespace platform
