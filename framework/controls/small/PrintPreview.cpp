/*
 * Registers the preview's window class and creates a child window with no size that stays hidden,
 * since its style lacks WS_VISIBLE. RegisterClass has to succeed before Create can find the class.
 */
#include "framework/controls/small/PrintPreview.h"

#include "framework/core/windows/WindowClass.h"
#include "platform/gdi.h"

namespace {
constexpr const char* kClassName = "Pavix.PrintPreview";
}  // namespace

Status PrintPreview::RegisterClass() {
  return RegisterWindowClass(kClassName, CS_DBLCLKS | CS_GLOBALCLASS, COLOR_WINDOW, 0, 0, 0, &Window::CommonWndProc);
}

Status PrintPreview::UnregisterClass() { return UnregisterWindowClass(kClassName); }

Status PrintPreview::Create(HWND parent) {
  return Window::Create(kClassName, "", WS_CHILD, 0, 0, 0, 0, 0, parent, nullptr, 0);
}

LRESULT PrintPreview::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT client{};
    GetClientRect(window, &client);
    // This message carries the device context in wParam; returning 1 afterwards tells Windows the
    // background is done.
    FillRect(HDC(static_cast<uint32_t>(wParam)), &client, GetSysColorBrush(COLOR_WINDOW));
    return 1;
  }
  return Window::WindowProc(window, message, wParam, lParam);
}
