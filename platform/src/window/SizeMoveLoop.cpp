// The modal loop that moves or sizes a window after a press on its caption
// or frame. It reads the mouse from each message's screen position, so it
// follows the mouse whichever window a message was meant for.
#include <algorithm>

#include "window/DefaultInput.h"
#include "window/MouseDrag.h"
#include "window/WindowEvents.h"

namespace platform {

namespace {
// The rectangle in the parent's client coordinates.
RECT PlacedRect(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  HWND parent = GetAncestor(window, GA_PARENT);
  if (parent != GetDesktopWindow()) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT Follow(const RECT& start, WPARAM edge, int dx, int dy, const MINMAXINFO& limits) {
  RECT rect = start;
  if (edge == 0) {
    OffsetRect(&rect, dx, dy);
    return rect;
  }
  bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
  bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
  bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
  bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
  int minWidth = limits.ptMinTrackSize.x;
  int minHeight = limits.ptMinTrackSize.y;
  if (left) rect.left = std::min<LONG>(start.left + dx, start.right - minWidth);
  if (right) rect.right = std::max<LONG>(start.right + dx, start.left + minWidth);
  if (top) rect.top = std::min<LONG>(start.top + dy, start.bottom - minHeight);
  if (bottom) rect.bottom = std::max<LONG>(start.bottom + dy, start.top + minHeight);
  return rect;
}
}  // namespace

void DefaultInput::MoveOrSize(HWND window, WPARAM command, LPARAM pressedAt) {
  bool sizing = (command & 0xFFF0) == SC_SIZE;
  WPARAM edge = sizing ? command & 0x000F : 0;
  if (IsZoomed(window) || (sizing && edge == 0)) return;
  MINMAXINFO limits = WindowEvents::MinMaxInfo(window);
  // The loop starts where the press was, which the mouse may have left by
  // the time the press is handled.
  POINT start{GET_X_LPARAM(pressedAt), GET_Y_LPARAM(pressedAt)};
  if (pressedAt == 0) GetCursorPos(&start);
  RECT startRect = PlacedRect(window);
  SetCapture(window);
  SendMessageA(window, WM_ENTERSIZEMOVE, 0, 0);
  auto follow = [&](POINT at) {
    RECT rect = Follow(startRect, edge, at.x - start.x, at.y - start.y, limits);
    SendMessageA(window, sizing ? WM_SIZING : WM_MOVING, edge, reinterpret_cast<LPARAM>(&rect));
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (sizing ? 0 : SWP_NOSIZE));
  };
  auto other = [&](const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE) return MouseDrag::Dispatch(msg);
    SetWindowPos(window, nullptr, startRect.left, startRect.top, startRect.right - startRect.left,
                 startRect.bottom - startRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return false;
  };
  MouseDrag::Follow(window, follow, other, MSGF_SIZE);
  SendMessageA(window, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace platform
