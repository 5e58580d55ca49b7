// The tooltip a control keeps for its own parts: made and relayed to by the
// control, which passes the tip's questions on to its parent.
#pragma once

#include "platform/commctrl_bars.h"

namespace platform {

// A topmost tooltip owned by the control that shows even while the
// control's window is not active.
HWND CreateControlTooltip(HWND control);

// Hands a mouse message the control got on to its tooltip; nothing without one.
void RelayToTooltip(HWND control, HWND tooltip, UINT message, WPARAM wParam, LPARAM lParam);

// A WM_NOTIFY the control got: TTN_GETDISPINFOA, TTN_SHOW and TTN_POP from
// its own tooltip go on to its parent untouched, so hwndFrom stays the
// tooltip; answers what the parent answered, 0 for anything else.
LRESULT PassTooltipNotice(HWND control, HWND tooltip, WPARAM wParam, LPARAM lParam);

}  // namespace platform
