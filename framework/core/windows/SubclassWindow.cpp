/*
 * Slips the framework's window procedure in front of the one a window already has. Attach ties the
 * object to the window through its user data and saves the old procedure, SubclassProc forwards to
 * it, and Detach puts it back when OnDestroy reports WM_DESTROY.
 */
#include "framework/core/windows/SubclassWindow.h"

#include "framework/core/windows/ModuleContext.h"

SubclassWindow::~SubclassWindow() {
  // ~Window would be too late: the object is a plain Window by then, and WM_DESTROY would reach
  // the empty Window::OnDestroy instead of Detach.
  if (GetHandle()) {
    Destroy();
  }
}

void SubclassWindow::OnParentDestroy() {
  if (m_createdByObject) {
    Destroy();
  } else {
    Window::OnParentDestroy();
  }
}

void SubclassWindow::Attach(HWND window) {
  SetHandle(window);
  // Set before the procedure is swapped, because CommonWndProc looks up its object here and sends
  // messages without one to DefWindowProcA.
  SetWindowLongPtrA(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::CommonWndProc)));
}

void SubclassWindow::Detach() {
  const HWND window = GetHandle();
  if (!window || !m_previous) {
    return;
  }
  const WNDPROC previous = m_previous;
  m_previous = nullptr;
  SetWindowLongPtrA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  // CommonWndProc answers WM_DESTROY itself and does not pass it to WindowProc, so the previous
  // procedure gets it from here.
  CallWindowProcA(previous, window, WM_DESTROY, 0, 0);
}

Status SubclassWindow::Create(LPCSTR className, LPCSTR text, DWORD style, DWORD exStyle, int x, int y, int width,
                              int height, HWND parent, LPVOID creationParameter, UINT menuOrId) {
  const HWND window = CreateWindowExA(exStyle, className, text, style, x, y, width, height, parent, HMENU(menuOrId),
                                      ModuleInstance(), creationParameter);
  if (!window) {
    return kStatusFailed;
  }
  m_createdByObject = 1;
  Attach(window);
  return 0;
}

LRESULT SubclassWindow::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return m_previous ? CallWindowProcA(m_previous, window, message, wParam, lParam)
                    : DefWindowProcA(window, message, wParam, lParam);
}
