/*
 * Hosts the reel control in a pane: creation makes the control, sizing stretches it over the
 * client area, and focus is handed on to it. Sizing and focus messages can come before the control
 * exists, so both check its handle.
 */
#include "views/windows/AnmReelWin.h"

#include "framework/core/dialogs/Dialog.h"
#include "platform/window.h"

namespace {
// The reel's help popup topic: its control id in this range.
constexpr UINT kControlHelpBase = 0x50000;
}  // namespace

LRESULT AnmReelWin::OnCreate(HWND window, CREATESTRUCTA* create) {
  if (Window::OnCreate(window, create) != 0) return -1;
  RECT client{};
  GetClientRect(window, &client);
  // Answering -1 makes the creation of the pane itself fail.
  return m_reel.Create(this, WS_CHILD | WS_VISIBLE | WS_HSCROLL, 0, 0, client.right, client.bottom, kReelControlId) == 0
             ? 0
             : -1;
}

LRESULT AnmReelWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (m_reel.GetHandle()) MoveWindow(m_reel.GetHandle(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (m_reel.GetHandle()) SetFocus(m_reel.GetHandle());
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, because the reel covers the whole area and erasing would
      // only flicker.
      return 1;
    case WM_HELP:
    case MsgContextHelp: {
      DialogHelp* help = Dialog::GetHelp();
      return help ? help->OnDialogHelp(reinterpret_cast<const HELPINFO*>(lParam), TRUE, window, 0,
                                       kReelControlId + kControlHelpBase)
                  : 0;
    }
    default:
      return Window::WindowProc(window, message, wParam, lParam);
  }
}
