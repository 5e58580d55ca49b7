// A control tells its parent with a WM_NOTIFY header naming the control.
#pragma once

#include "platform/window.h"

// Sends the parent WM_NOTIFY {window, its control id, code}; the parent's answer.
LRESULT NotifyParentOf(HWND window, UINT code);
