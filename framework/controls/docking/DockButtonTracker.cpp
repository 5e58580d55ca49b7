/*
 * Follows one press of a caption button through a popup window that holds the mouse capture. Start
 * creates the window and takes the capture, mouse moves tell the owner whether the pointer is
 * inside, and a release or a lost capture ends in Finish, which reports to the owner once per
 * Start.
 */
#include "framework/controls/docking/DockButtonTracker.h"

#include "framework/controls/docking/PDockWin.h"
#include "platform/messages.h"

namespace {

constexpr int kTrackerMargin = 2;

}  // namespace

Status DockButtonTracker::Start(const RECT& button) {
  RECT area = button;
  InflateRect(&area, kTrackerMargin, kTrackerMargin);
  m_finishing = false;
  if (const Status status = Create("Pavix.NoRedrawVH", "", WS_POPUP, WS_EX_TRANSPARENT, area.left, area.top,
                                   area.right - area.left, area.bottom - area.top, HWND(), nullptr, 0)) {
    return status;
  }
  SetCapture(GetHandle());
  return 0;
}

void DockButtonTracker::Finish(BOOL inside) {
  if (m_finishing) return;
  // Set before ReleaseCapture, which sends WM_CAPTURECHANGED at once; without it that message
  // would come back here as a release outside.
  m_finishing = true;
  if (GetCapture() == GetHandle()) ReleaseCapture();
  Destroy();
  m_owner->EndButtonTracking(inside);
}

LRESULT DockButtonTracker::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      RECT client{};
      ::GetClientRect(window, &client);
      // The coordinates are signed: with the capture held, a pointer left of or above the window
      // gives negative values.
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const BOOL inside = PtInRect(&client, point);
      if (message == WM_LBUTTONUP) {
        Finish(inside);
      } else {
        m_owner->OnButtonPressedChanged(inside);
      }
      return 0;
    }
    // A capture taken away is a release outside the button.
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      if (!m_finishing) Finish(FALSE);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
