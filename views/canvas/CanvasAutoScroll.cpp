// Scrolling while a drag lies past the canvas's edge: each tick moves the
// view toward the pointer by its distance beyond the edge, and the drag
// follows as if the pointer had moved over the newly shown pixels.
#include "views/canvas/CanvasScroll.h"
#include "views/canvas/DrBmpWin.h"

namespace {

SCROLLINFO ReadBar(HWND window, int bar) {
  SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
  // A window without the bar makes the call fail; the zeroed record then stands for a bar with no
  // range.
  if (!GetScrollInfo(window, bar, &info)) info = SCROLLINFO{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
  return info;
}

}  // namespace

void DrBmpWin::FollowDrag(HWND window, UINT message, POINT client, WPARAM keys) {
  const bool held = (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
  // Scrolling lasts only while this window has the capture and a button is down, so a lost capture
  // or a release ends it on the next message.
  if (GetCapture() != window || !held) {
    StopAutoScroll();
    return;
  }
  if (message != WM_MOUSEMOVE) return;
  RECT area{};
  GetClientRect(window, &area);
  // Stored on each move, even when the timer already runs, because the ticks measure their step
  // from the latest point.
  m_autoScrollPoint = client;
  m_autoScrollKeys = keys;
  if (m_noDragScroll || PtInRect(&area, client)) {
    StopAutoScroll();
    return;
  }
  if (m_autoScrolling || !WantsAutoScroll(window, client)) return;
  m_autoScrolling = SetTimer(window, kAutoScrollTimer, kAutoScrollInterval, nullptr) != 0;
}

bool DrBmpWin::WantsAutoScroll(HWND window, POINT client) const {
  RECT area{};
  GetClientRect(window, &area);
  return CanScrollToward(client.x, area.right, ReadBar(window, SB_HORZ)) &&
         CanScrollToward(client.y, area.bottom, ReadBar(window, SB_VERT));
}

void DrBmpWin::OnAutoScrollTick(HWND window) {
  // A timer message already in the queue can still arrive after KillTimer.
  if (!m_autoScrolling) return;
  if (GetCapture() != window) {
    StopAutoScroll();
    return;
  }
  RECT area{};
  GetClientRect(window, &area);
  const int32_t stepX = AutoScrollStep(m_autoScrollPoint.x, area.right);
  const int32_t stepY = AutoScrollStep(m_autoScrollPoint.y, area.bottom);
  const int32_t fromX = m_view->scrollX;
  const int32_t fromY = m_view->scrollY;
  if (stepX != 0) ScrollToX(fromX + stepX, FALSE);
  if (stepY != 0) ScrollToY(fromY + stepY, FALSE);
  // Neither position changed, so the view is at its limit and further ticks would have no effect.
  if (m_view->scrollX == fromX && m_view->scrollY == fromY) {
    StopAutoScroll();
    return;
  }
  // Paints the newly shown pixels first, so the drag step that follows works on an up-to-date
  // canvas.
  UpdateWindow(window);
  // The casts keep the low 16 bits, so a point left of the canvas survives: -5 is packed as 0xFFFB
  // and reads back as -5 when taken as signed.
  OnMouse(window, WM_MOUSEMOVE, m_autoScrollKeys,
          MAKELPARAM(static_cast<WORD>(m_autoScrollPoint.x), static_cast<WORD>(m_autoScrollPoint.y)));
}

void DrBmpWin::StopAutoScroll() {
  if (!m_autoScrolling) return;
  m_autoScrolling = false;
  // The handle may already be gone while the window is being destroyed.
  if (GetHandle()) KillTimer(GetHandle(), kAutoScrollTimer);
}
