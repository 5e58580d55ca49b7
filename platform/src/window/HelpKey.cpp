/*
 * Recognizes a plain F1 press, turns it into a WM_HELP for a window, and hands an unanswered
 * WM_HELP one step up.
 */
#include "window/HelpKey.h"

#include "platform/dialogs.h"

namespace platform {

bool HelpKey::IsHelpKey(const MSG& msg) {
  // GetKeyState is negative while a key is down, so F1 with Shift, Control or Alt is no help key.
  return msg.message == WM_KEYDOWN && msg.wParam == VK_F1 && GetKeyState(VK_SHIFT) >= 0 &&
         GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
}

LRESULT HelpKey::RequestHelp(HWND window) {
  HELPINFO info{};
  info.cbSize = sizeof(info);
  info.iContextType = HELPINFO_WINDOW;
  bool child = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0;
  info.iCtrlId = child ? static_cast<int>(GetWindowLongPtrA(window, GWLP_ID)) : 0;
  info.hItemHandle = HANDLE(window);
  GetCursorPos(&info.MousePos);
  // info lives on this stack frame, so the message must be sent, not posted.
  SendMessageA(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  return 0;
}

LRESULT HelpKey::PassOn(HWND window, WPARAM wParam, LPARAM lParam) {
  bool child = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0;
  // A top-level window passes help to its owner; without a next window the climb ends with 0.
  HWND next = child ? GetParent(window) : GetWindow(window, GW_OWNER);
  if (!next) return 0;
  return SendMessageA(next, WM_HELP, wParam, lParam);
}

}  // namespace platform
