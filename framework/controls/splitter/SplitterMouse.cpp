/*
 * Turns a window's messages into splitter moves. The splitter's mouseState drives a drag: 0 is
 * idle, 1 is pressed but not yet moved far enough, 2 is dragging. A press takes the capture, moves
 * go through FollowPointer, and a release or Cancel ends it, Cancel also restoring the position
 * saved at the press. Separately, BeginResize and EndResize bracket a sizing of the window.
 * OnMessage returns FALSE for some messages it has acted on, so that the window's other handling
 * still sees them.
 */
#include "framework/controls/splitter/SplitterMouse.h"

#include "framework/core/windows/WindowClass.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"

namespace {
constexpr int kThreshold = 2;

POINT ClientPoint(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

RECT ClientOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}
}  // namespace

HCURSOR SplitterMouse::BarCursor(bool verticalBar) {
  static const HCURSOR vertical = LoadModuleCursor(kVerticalBarCursor);
  static const HCURSOR horizontal = LoadModuleCursor(kHorizontalBarCursor);
  return verticalBar ? vertical : horizontal;
}

bool SplitterMouse::OnBar(HWND window, POINT client) const { return m_splitter.HitTest(window, client.x, client.y); }

void SplitterMouse::SendPanes(HWND window, UINT message) const {
  RECT first{}, second{};
  m_splitter.SplitRects(window, first, second);
  // Both rectangles live on this stack frame and are valid only until SendMessageA returns, so a
  // receiver that needs them later must copy them.
  SendMessageA(window, message, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&second));
}

void SplitterMouse::FollowPointer(HWND window, POINT client) {
  const bool vertical = (m_splitter.GetFlags() & Splitter::kVertical) != 0;
  // Only the coordinate across the bar counts: x for a vertical bar, y for a horizontal one.
  m_splitter.SetPosFromNear(window, vertical ? client.x : client.y);
  m_splitter.SetPos(window, m_splitter.GetStoredPos(), false);
  m_splitter.Layout(window);
}

void SplitterMouse::Cancel(HWND window) {
  if (m_splitter.mouseState == 0) {
    return;
  }
  // The state is cleared before the capture is released, because ReleaseCapture sends
  // WM_CAPTURECHANGED back to this window and a nested Cancel must find nothing left to do.
  m_splitter.mouseState = 0;
  m_splitter.SetPos(window, m_savedPosition, true);
  if (GetCapture() == window) {
    ReleaseCapture();
  }
  m_splitter.Layout(window);
}

BOOL SplitterMouse::OnSetCursor(HWND window) {
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(window, &point);
  m_splitter.hover = OnBar(window, point);
  if (!m_splitter.hover) {
    return FALSE;
  }
  const HCURSOR cursor = BarCursor((m_splitter.GetFlags() & Splitter::kVertical) != 0);
  if (GetCursor() != cursor) {
    SetCursor(cursor);
  }
  return TRUE;
}

void SplitterMouse::PaintBar(HWND window, HDC dc) const {
  RECT first{}, second{};
  m_splitter.SplitRects(window, first, second);
  RECT bar = ClientOf(window);
  if (m_splitter.GetFlags() & Splitter::kVertical) {
    // The bar is the gap between the panes: if the first ends at 100 and the second starts at 104,
    // columns 100 to 103 are filled over the full height.
    bar.left = first.right;
    bar.right = second.left;
  } else {
    bar.top = first.bottom;
    bar.bottom = second.top;
  }
  FillRect(dc, &bar, GetSysColorBrush(COLOR_3DFACE));
}

BOOL SplitterMouse::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!m_splitter.HasPanes()) {
    return FALSE;
  }
  BOOL handled = FALSE;
  const bool captured = GetCapture() == window;
  switch (message) {
    case WM_LBUTTONDOWN: {
      SetFocus(window);
      const POINT point = ClientPoint(lParam);
      if (m_splitter.mouseState == 0 && OnBar(window, point)) {
        m_splitter.pressPoint = point;
        m_savedPosition = m_splitter.GetStoredPos();
        // State 1 waits until the pointer leaves the threshold square; state 2 follows it from the
        // first move.
        m_splitter.mouseState = (m_splitter.GetFlags() & Splitter::kPressMustMove) ? 1 : 2;
        SetCapture(window);
        handled = TRUE;
      }
      break;
    }
    case WM_MOUSEMOVE:
      if (captured && m_splitter.mouseState != 0) {
        const POINT point = ClientPoint(lParam);
        const POINT press = m_splitter.pressPoint;
        const RECT still{press.x - kThreshold, press.y - kThreshold, press.x + kThreshold, press.y + kThreshold};
        // PtInRect leaves out the right and bottom edges. For a press at x = 50 the square covers
        // 48 to 51, so 47 or 52 starts the drag.
        if (m_splitter.mouseState == 1 && PtInRect(&still, point)) {
          handled = TRUE;
          break;
        }
        if (m_splitter.mouseState == 1) {
          SendPanes(window, MsgSplitterDragStart);
          m_splitter.mouseState = 2;
        }
        FollowPointer(window, point);
        handled = TRUE;
      }
      break;
    case WM_LBUTTONUP:
      if (captured && m_splitter.mouseState != 0) {
        // Remembered before the state is reset. A press that never left the threshold is still in
        // state 1 and ends without MsgSplitterDragEnd.
        const bool dragged = m_splitter.mouseState == 2;
        m_splitter.mouseState = 0;
        ReleaseCapture();
        if (dragged) {
          SendPanes(window, MsgSplitterDragEnd);
        }
        handled = TRUE;
      }
      break;
    case WM_CANCELMODE:
      Cancel(window);
      break;
    case WM_CAPTURECHANGED:
      // The system tells a stolen capture this way, never with WM_CANCELMODE.
      if (lParam != 0 && HWND(static_cast<uint32_t>(lParam)) != window) {
        Cancel(window);
      }
      break;
    case WM_KEYDOWN:
    case WM_COMMAND:
      if (captured && ((message == WM_KEYDOWN && wParam == VK_ESCAPE) ||
                       (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL))) {
        // Sent as a message instead of calling Cancel, so the window's own handling of
        // WM_CANCELMODE runs as well.
        SendMessageA(window, WM_CANCELMODE, 0, 0);
        handled = TRUE;
      }
      break;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT || LOWORD(lParam) == HTNOWHERE) {
        handled = OnSetCursor(window);
      }
      break;
    case WM_NCHITTEST: {
      POINT point = ClientPoint(lParam);
      // WM_NCHITTEST carries screen coordinates, unlike the button and move messages, so the point
      // is converted before the test.
      ScreenToClient(window, &point);
      m_splitter.hover = OnBar(window, point);
      break;
    }
    case WM_ERASEBKGND:
      if (m_splitter.GetFlags() & kPaintBar) {
        PaintBar(window, HDC(static_cast<uint32_t>(wParam)));
        handled = TRUE;
      }
      break;
    case WM_SYSCOMMAND: {
      // Windows uses the low four bits of wParam internally, so they are masked off before the
      // comparison.
      const WPARAM command = wParam & 0xFFF0;
      if ((m_splitter.GetFlags() & Splitter::kTrackSystemSize) &&
          (command == SC_MAXIMIZE || command == SC_MINIMIZE || command == SC_RESTORE)) {
        m_splitter.BeginResize(window, ClientOf(window));
        // These commands size the window without a sizing loop, so no WM_EXITSIZEMOVE will end the
        // resize. The flag lets the next WM_SIZE do it, unless a loop is running and will end it
        // itself.
        m_pendingSystemCommand = 1;
      }
      break;
    }
    case WM_ENTERSIZEMOVE:
      m_splitter.BeginResize(window, ClientOf(window));
      m_sizing = 1;
      break;
    case WM_EXITSIZEMOVE:
      m_sizing = 0;
      m_splitter.EndResize();
      break;
    case WM_SIZE:
      m_splitter.OnSize(window, static_cast<UINT>(wParam), SIZE{LOWORD(lParam), HIWORD(lParam)});
      if (m_pendingSystemCommand) {
        m_pendingSystemCommand = 0;
        if (!m_sizing) {
          m_splitter.EndResize();
        }
      }
      handled = TRUE;
      break;
    default:
      break;
  }
  if (handled) {
    *result = 0;
  }
  return handled;
}
