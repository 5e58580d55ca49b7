/*
 * Ties both scroll bar states to the window at creation, before scroll messages can move its
 * content.
 */
#include "framework/controls/scrolling/ScrollCtl.h"

LRESULT ScrollCtl::OnCreate(HWND window, CREATESTRUCTA*) {
  m_horizontal.Attach(window, SB_HORZ);
  m_vertical.Attach(window, SB_VERT);
  return 0;
}

LRESULT ScrollCtl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HSCROLL:
      // The low word is the scroll code; OnScroll reads the thumb position from the bar.
      m_horizontal.OnScroll(LOWORD(wParam));
      return 0;
    case WM_VSCROLL:
      m_vertical.OnScroll(LOWORD(wParam));
      return 0;
    default:
      return Window::WindowProc(window, message, wParam, lParam);
  }
}
