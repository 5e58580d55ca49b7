// HTML Help. The help file ("corv.chm") is a UTF-8 manifest beside a folder
// of HTML pages, one entry a line:
//   index <page>
//   topic <id> <page>
//   popup <id> "<text>"
// Pages are named relative to the manifest and open as file:// URLs with
// the desktop's opener (ShellExecuteA, so CORV_LAUNCH_LOG records them).
#pragma once

#include "platform/htmlhelp_records.h"

// Loads the help control "HHCtrl.ocx" by name and passes the command on.
// Answers null when the control or the manifest is missing or damaged, and
// for HH_CLOSE_ALL; the caller (the desktop without one) after opening a
// page; the popup window for HH_DISPLAY_TEXT_POPUP.
HWND HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
