// "Select Window", the dialog behind the Window menu's "More Windows...":
// every shown document window by its title, the active one selected.
#pragma once

#include <vector>

#include "platform/types.h"

namespace platform {

// The window chosen with OK (or a double click), null after Cancel.
HWND ChooseWindow(HWND owner, const std::vector<HWND>& windows, HWND active);

}  // namespace platform
