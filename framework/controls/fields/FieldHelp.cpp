/*
 * Builds a HELPINFO for the field and sends it up; SendMessageA returns only after the parent's
 * handling, so the local struct lives long enough.
 */
#include "framework/controls/fields/FieldHelp.h"

#include "platform/dialogs.h"

LRESULT ForwardFieldHelp(HWND field, UINT message) {
  HELPINFO info{};
  info.cbSize = sizeof info;
  info.iContextType = HELPINFO_WINDOW;
  info.iCtrlId = GetDlgCtrlID(field);
  info.hItemHandle = HANDLE(field);
  info.dwContextId = 0;
  GetCursorPos(&info.MousePos);
  return SendMessageA(GetParent(field), message, 0, reinterpret_cast<LPARAM>(&info));
}
