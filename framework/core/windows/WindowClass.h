// Registration of the framework's window classes with the module instance.
#pragma once

#include "framework/core/base/FrameworkStatus.h"
#include "platform/window.h"

// Background brush colour index + 1; an icon id loads from the module, a
// cursor id is a system cursor, a menu id becomes the class menu (0: none).
// 0x40002 when registration fails.
Status RegisterWindowClass(LPCSTR className, UINT style, int backgroundColor, UINT iconId, UINT cursorId, UINT menuId,
                           WNDPROC procedure);
// Always 0.
Status UnregisterWindowClass(LPCSTR className);
HCURSOR LoadModuleCursor(UINT id);
