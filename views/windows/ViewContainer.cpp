#include "views/windows/ViewContainer.h"

#include <new>

LRESULT ViewContainer::OnCreate(HWND window, CREATESTRUCTA*) {
  RefPtr<DrBmpWin> canvas(new (std::nothrow) DrBmpWin(m_view.Get(), m_owner));
  if (!canvas) return -1;
  RECT client{};
  GetClientRect(window, &client);
  if (canvas->Create(kCanvasWindowClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, client.right, client.bottom, window,
                     nullptr, 0) != 0) {
    return -1;
  }
  m_canvas = canvas;
  return 0;
}

void ViewContainer::Layout() {
  if (!m_canvas) return;
  RECT client{};
  GetClientRect(GetHandle(), &client);
  MoveWindow(m_canvas->GetHandle(), 0, 0, client.right, client.bottom, TRUE);
}

LRESULT ViewContainer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFOCUS:
      if (m_canvas) SetFocus(m_canvas->GetHandle());
      return 0;
    default:
      return Window::WindowProc(window, message, wParam, lParam);
  }
}
