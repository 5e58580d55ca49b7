// The dialog that chooses the printer and the page's orientation: the
// print dialog itself, and the page-setup dialog's Printer button.
#pragma once

#include "platform/common_dialogs.h"

namespace platform {

// IDOK after OK with `landscape` changed to the choice, IDCANCEL, or -1
// when the dialog could not be made.
INT_PTR ChoosePrinter(HWND owner, LPCSTR caption, bool& landscape);

}  // namespace platform
