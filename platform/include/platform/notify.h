// WM_NOTIFY: what a common control tells its parent, and the codes every
// common control shares.
#pragma once

#include "platform/window.h"

// lParam of WM_NOTIFY points at this header, the start of each control's
// own notification record; wParam is the sender's id.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
static_assert(sizeof(NMHDR) == 24 && offsetof(NMHDR, code) == 16);

constexpr UINT NM_SETFOCUS = static_cast<UINT>(-7);
constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);
