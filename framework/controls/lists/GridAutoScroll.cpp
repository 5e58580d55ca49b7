// The grid's side of the tracker's auto-scrolling: the view follows a band or
// an item drag past the edge along the grid's scroll axis, moving the bar
// only when a whole snap unit is crossed.
#include <algorithm>

#include "framework/controls/lists/GridCtl.h"
#include "platform/controls.h"

bool GridCtl::ScrollsVertically() const { return (m_flags & kAutoScrollY) != 0; }

ScrollBarState& GridCtl::AutoScrollBar() { return ScrollsVertically() ? Vertical() : Horizontal(); }

void GridCtl::HideOverlays(HWND window) {
  if (BandDrawn()) {
    ToggleBand(window);
  }
  if (ShowsOwnDragImage()) {
    ImageList_DragShowNolock(FALSE);
  }
}

void GridCtl::ShowOverlays(HWND) {
  if (ShowsOwnDragImage()) {
    ImageList_DragShowNolock(TRUE);
  }
}

BOOL GridCtl::OnMouse(HWND window, UINT message, int x, int y, uint32_t keys, int32_t hit) {
  if (message == WM_LBUTTONDOWN) {
    m_pressScrollPosition = AutoScrollBar().GetPos();
  }
  return PUISel::OnMouse(window, message, x, y, keys, hit);
}

BOOL GridCtl::WantsAutoScroll(HWND, int, int, uint32_t) {
  m_autoScrollBase = m_autoScrollPosition = AutoScrollBar().GetPos();
  return 1;
}

POINT GridCtl::ScrollBy(HWND window, int dx, int dy, uint32_t, int pressX, int pressY) {
  const bool vertical = ScrollsVertically();
  ScrollBarState& bar = AutoScrollBar();
  RECT client{};
  GetClientRect(window, &client);
  const int64_t step = vertical ? dy : dx;
  const int64_t extent = vertical ? client.bottom : client.right;
  // With the tracker's step this is the base plus what scrolled so far plus this step.
  const int64_t wanted = m_autoScrollBase - (step >= 0 ? extent : 0) + (vertical ? pressY : pressX) + step;
  const int minimum = bar.GetMinimum();
  const int last = std::max(minimum, bar.LastPosition());
  const int target = static_cast<int>(std::clamp<int64_t>(wanted, minimum, last));
  if (target == m_autoScrollPosition) {
    return POINT{0, 0};
  }
  const int moved = target - m_autoScrollPosition;
  const int unit = bar.GetUnit();
  const bool sameUnit = unit > 0 && bar.Snap(target) == bar.Snap(m_autoScrollPosition);
  if (!(sameUnit && target > minimum && target < last)) {
    HideOverlays(window);
    MoveBar(bar, target);
    ShowOverlays(window);
    InvalidateArea(window, true, nullptr);
  }
  m_autoScrollPosition = target;
  return vertical ? POINT{0, moved} : POINT{moved, 0};
}

void GridCtl::EndAutoScroll(HWND window, int, int, uint32_t) {
  HideOverlays(window);
  MoveBar(AutoScrollBar(), m_pressScrollPosition);
  ShowOverlays(window);
  InvalidateArea(window, true, nullptr);
}

BOOL GridCtl::BeginBand(HWND, int, int) {
  m_savedBounds = m_bounds;
  m_bounds = RECT{-0x20000000, -0x20000000, 0x1fffffff, 0x1fffffff};
  return 1;
}

void GridCtl::EndBand(HWND) { m_bounds = m_savedBounds; }
