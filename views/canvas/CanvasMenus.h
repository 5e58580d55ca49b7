// The canvas's context menus (132 for the canvas, 133 and 135 for a
// selection): their items' states from the frame's command states, the
// shortcut texts, a popup on the right button, and the chosen command sent
// to the main window.
#pragma once

#include <cstdint>

#include "platform/menus.h"
#include "platform/types.h"
#include "views/frame/ViewFrame.h"

constexpr UINT kCanvasMenu = 132;
constexpr UINT kSelectionMenu = 133;
constexpr UINT kSelectionGrabMenu = 135;

// The items of the popup and its submenus, grayed and checked as the frame
// answers; items without an answer stay as they are.
void ApplyCommandStates(HMENU popup, ViewFrame& frame);
// Shows the menu at the screen point and answers the chosen command, 0 when
// none; a chosen command other than 2 goes to the main window.
UINT ShowCanvasMenu(UINT menuId, HWND owner, POINT screen);
