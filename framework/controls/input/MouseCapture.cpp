/*
 * Follows one mouse button at a time through a small state machine and reports what happens
 * through virtual handlers. HandleMessage passes mouse messages to OnMouseMessage, which moves
 * m_state from idle to pending or dragging and back. It also turns loss of focus, loss of capture
 * and, where the flags ask for it, Escape or IDCANCEL into Cancel. The hit stored at WM_NCHITTEST
 * chooses the cursor at the next WM_SETCURSOR.
 */
#include "framework/controls/input/MouseCapture.h"

#include "framework/controls/input/MouseTracker.h"
#include "framework/core/windows/Window.h"
#include "platform/dialogs.h"
#include "platform/resources.h"

namespace {

// The button whose press owns the state.
int OwnerOf(uint32_t state) {
  // States 3 and 4 both give 1, the middle button. Idle gives -1, so a release that belongs to no
  // press matches no button.
  if (state >= 1 && state <= 6) {
    return static_cast<int>((state - 1) / 2);
  }
  return state >= 7 && state <= 9 ? static_cast<int>(state - 7) : -1;
}

}  // namespace

BOOL MouseCapture::OnButtonDown(HWND, UINT, int, int, uint32_t) { return 1; }
void MouseCapture::OnButtonUp(HWND, UINT, int, int, uint32_t) {}
void MouseCapture::OnMouseMove(HWND, int, int, uint32_t, uint32_t) {}
BOOL MouseCapture::OnDoubleClick(HWND, UINT, int, int, uint32_t) { return 1; }
int32_t MouseCapture::HitTest(HWND, int, int) { return 0; }
HCURSOR MouseCapture::CursorForHit(HWND, int32_t) { return LoadCursorA(HINSTANCE(), IDC_ARROW); }
void MouseCapture::OnCancel(HWND) {}
void MouseCapture::OnFocus(HWND, BOOL) {}
void MouseCapture::OnContextMenu(HWND, int, int) {}

void MouseCapture::Cancel(HWND window) {
  // Idle first: releasing the capture comes back here as WM_CAPTURECHANGED.
  const uint32_t state = m_state;
  m_state = 0;
  if (GetCapture() == window) {
    ReleaseCapture();
  }
  // OnCancel runs only when a press was under way, so a cancel while idle merely drops the
  // capture.
  if (state != 0) {
    OnCancel(window);
  }
}

BOOL MouseCapture::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* out) {
  *out = 0;
  // The range ends before the wheel, whose coordinates are screen ones, and leaves OnMouseMessage
  // with moves, presses, releases and double clicks.
  if (message >= WM_MOUSEMOVE && message < WM_MOUSEWHEEL) {
    OnMouseMessage(window, message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), MouseKeys(wParam));
    return 1;
  }
  switch (message) {
    case WM_SETFOCUS:
      OnFocus(window, 1);
      return 0;
    case WM_KILLFOCUS:
      // The press is cancelled before the focus handler runs, so OnFocus already finds the state
      // idle.
      Cancel(window);
      OnFocus(window, 0);
      return 0;
    case WM_CANCELMODE:
      Cancel(window);
      return 0;
    case WM_CAPTURECHANGED:
      // A capture taken by another window ends the press like a cancel.
      if (m_state != 0 && HWND(static_cast<uint32_t>(lParam)) != window) {
        Cancel(window);
      }
      return 0;
    case WM_SETCURSOR: {
      const HCURSOR cursor = CursorForHit(window, m_hit);
      if (cursor != GetCursor()) {
        SetCursor(cursor);
      }
      return 1;
    }
    case WM_CONTEXTMENU:
      OnContextMenu(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 1;
    case WM_NCHITTEST: {
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(window, &point);
      m_hit = HitTest(window, point.x, point.y);
      return 0;
    }
    case WM_COMMAND:
      if ((m_flags & kCancelCommandCancels) && m_state != 0 && LOWORD(wParam) == IDCANCEL) {
        Cancel(window);
        return 1;
      }
      return 0;
    case WM_KEYDOWN:
      if ((m_flags & kEscapeCancels) && m_state != 0 && wParam == VK_ESCAPE) {
        Cancel(window);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

void MouseCapture::OnMouseMessage(HWND window, UINT message, int x, int y, uint32_t keys) {
  const int button = ButtonOf(message);
  if (message == WM_MOUSEMOVE) {
    m_last = POINT{x, y};
    RefreshCaptureCursor(window, x, y);
    // The odd states are the pending ones, so adding one makes the matching drag state.
    // OnMouseMove gets the new state with the very move that crossed the threshold.
    if ((m_state == 1 || m_state == 3 || m_state == 5) &&
        LeavesSlopBox(m_press, x, y)) {
      ++m_state;
    }
    OnMouseMove(window, x, y, keys, m_state);
    return;
  }
  if (message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN) {
    // A second button is ignored while one is held, so the first stays the owner until its
    // release.
    if (m_state != 0) {
      return;
    }
    m_press = m_last = POINT{x, y};
    if (m_flags & kFocusOnPress) {
      SetFocus(window);
    }
    if (OnButtonDown(window, message, x, y, keys)) {
      // The middle button gives 1 + 2 * 1 = 3, pending, or 4, dragging at once, without
      // kPressThenDrag. A refused press leaves the state idle and takes no capture.
      m_state = static_cast<uint32_t>(1 + 2 * button) + ((m_flags & kPressThenDrag) ? 0 : 1);
      if (m_flags & kCaptureOnPress) {
        SetCapture(window);
      }
      RefreshCaptureCursor(window, x, y);
    }
    return;
  }
  if (message == WM_LBUTTONUP || message == WM_MBUTTONUP || message == WM_RBUTTONUP) {
    m_last = POINT{x, y};
    if (OwnerOf(m_state) != button) {
      return;
    }
    // Idle must come before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise turn this
    // ordinary release into a cancel.
    m_state = 0;
    if (GetCapture() == window) {
      ReleaseCapture();
    }
    OnButtonUp(window, message, x, y, keys);
    if (m_contextMenuRequest) {
      // Cleared before sending, so one request yields one menu even if the handler comes back
      // here.
      m_contextMenuRequest = 0;
      POINT screen{x, y};
      ClientToScreen(window, &screen);
      SendMessageA(window, WM_CONTEXTMENU, static_cast<WPARAM>(window.value),
                   MAKELPARAM(WORD(screen.x), WORD(screen.y)));
    }
    return;
  }
  // A double click.
  m_state = static_cast<uint32_t>(7 + button);
  m_last = POINT{x, y};
  OnDoubleClick(window, message, x, y, keys);
  m_state = 0;
}
