#include "controls/ControlCommon.h"

namespace platform {

std::string ControlText(HWND window) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void NotifyParent(HWND window, WORD code) {
  HWND parent = GetParent(window);
  if (parent == nullptr) return;
  WORD id = static_cast<WORD>(GetWindowLongPtrA(window, GWLP_ID));
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), static_cast<LPARAM>(window.value));
}

LRESULT NotifyParent(HWND window, UINT code, NMHDR& header) {
  header.hwndFrom = window;
  header.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrA(window, GWLP_ID));
  header.code = code;
  HWND parent = GetParent(window);
  if (parent == nullptr) return 0;
  return SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

bool CommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HFONT& font, LRESULT& result) {
  switch (message) {
    case WM_SETFONT:
      font = HFONT{static_cast<uint32_t>(wParam)};
      if (LOWORD(static_cast<DWORD_PTR>(lParam)) != 0) InvalidateRect(window, nullptr, TRUE);
      result = 0;
      return true;
    case WM_GETFONT:
      result = static_cast<LRESULT>(font.value);
      return true;
    case WM_SETTEXT:
    case WM_ENABLE:
      result = DefWindowProcA(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, TRUE);
      return true;
    default:
      return false;
  }
}

}  // namespace platform
