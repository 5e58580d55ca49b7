/*
 * Puts the four bar control classes into the class table and holds two small helpers for those
 * controls, one for fonts and one for feeding tooltips. InitCommonControls and
 * InitCommonControlsEx register nothing themselves, so the classes exist only once
 * RegisterBarClasses has run. The Ex form merely checks its argument.
 */
#include "controls/common/BarClasses.h"
#include "window/WindowClass.h"

namespace platform {

namespace {
constexpr DWORD kKnownClasses = ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES | ICC_COOL_CLASSES |
                                ICC_INTERNET_CLASSES | ICC_PAGESCROLLER_CLASS | ICC_NATIVEFNTCTL_CLASS;
}  // namespace

void RegisterBarClasses() {
  struct Entry {
    LPCSTR name;
    WNDPROC proc;
    UINT style;
  };
  const Entry entries[] = {{TOOLBARCLASSNAMEA, ToolbarProc, CS_DBLCLKS},
                           {STATUSCLASSNAMEA, StatusBarProc, CS_DBLCLKS},
                           {TOOLTIPS_CLASSA, TooltipProc, CS_SAVEBITS},
                           {TRACKBAR_CLASSA, TrackbarProc, 0}};
  for (const Entry& entry : entries) {
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    // CS_GLOBALCLASS lets a window be created by class name whichever module instance the caller
    // passes.
    info.style = CS_GLOBALCLASS | entry.style;
    info.lpfnWndProc = entry.proc;
    info.cbWndExtra = sizeof(LONG_PTR);
    info.lpszClassName = entry.name;
    info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    ClassTable::Register(info);
  }
}

HFONT FontOrDefault(HFONT font) { return font != nullptr ? font : HFONT(GetStockObject(DEFAULT_GUI_FONT)); }

void RelayMouseMessage(HWND tip, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The cursor place is in screen coordinates, while lParam keeps the message's own client
  // coordinates.
  MSG msg{window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), POINT{}};
  GetCursorPos(&msg.pt);
  SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

}  // namespace platform

void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  // Flags are refused only for unknown bits, so a request with no bits set succeeds.
  if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX) || (init->dwICC & ~platform::kKnownClasses) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
