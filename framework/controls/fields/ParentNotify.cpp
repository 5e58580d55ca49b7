/*
 * Sends a WM_NOTIFY on a control's behalf, with its id in both wParam and the header.
 */
#include "framework/controls/fields/ParentNotify.h"

#include "platform/dialogs.h"
#include "platform/notify.h"

LRESULT NotifyParentOf(HWND window, UINT code) {
  NMHDR header{window, static_cast<UINT_PTR>(GetDlgCtrlID(window)), code};
  return SendMessageA(GetParent(window), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}
