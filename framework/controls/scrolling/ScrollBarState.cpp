/*
 * Keeps a scroll position in step with a window's scroll bar and content. SetPos and OnScroll both
 * pass positions through Clamp, but only SetPos and thumb moves also go through Settle, which
 * snaps to the unit. Until Attach supplies a window, SetRange and SetPos just store their values.
 */
#include "framework/controls/scrolling/ScrollBarState.h"

#include <algorithm>

ScrollBarState::ScrollBarState(int32_t minimum, int32_t maximum, int32_t page, int32_t lineStep, int32_t pageStep,
                               int32_t unit, int32_t disableWhenUnneeded)
    : m_maximum(maximum),
      m_minimum(minimum),
      m_page(page),
      m_lineStep(lineStep),
      m_pageStep(pageStep),
      m_unit(unit),
      m_disableWhenUnneeded(disableWhenUnneeded),
      m_position(minimum) {}

int32_t ScrollBarState::LastPosition() const {
  // Range 0 to 100 with page 10 gives 91; a page of 0 or 1 gives the maximum itself. The 64-bit
  // subtraction cannot overflow near the 32-bit limits.
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(m_maximum) - std::max(m_page - 1, 0),
                                                  INT32_MIN, INT32_MAX));
}

int32_t ScrollBarState::Clamp(int64_t position) const {
  // When the page exceeds the range, the last position falls below the minimum; the inner max then
  // pins every position to the minimum.
  return static_cast<int32_t>(std::clamp<int64_t>(position, m_minimum, std::max(m_minimum, LastPosition())));
}

int32_t ScrollBarState::Settle(int32_t position) const {
  // Tested before snapping so that the end stays reachable: with last position 91 and unit 4, 91
  // is kept, while 90 snaps to 88.
  if (position >= LastPosition()) {
    return Clamp(m_maximum);
  }
  if (m_unit <= 0) {
    return position;
  }
  // Snap counts multiples from zero, not from the minimum: with minimum 5 and unit 10, 7 would
  // snap to 0, below the range.
  if (static_cast<int64_t>(position) < static_cast<int64_t>(m_minimum) + m_unit) {
    return m_minimum;
  }
  return Snap(position);
}

void ScrollBarState::SetRange(int32_t minimum, int32_t maximum, int32_t page, int32_t lineStep, int32_t pageStep,
                              int32_t unit, BOOL redraw) {
  m_minimum = minimum;
  m_maximum = maximum;
  m_page = page;
  m_lineStep = lineStep;
  m_pageStep = pageStep;
  m_unit = unit;
  if (!m_window) {
    return;
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // The position is left out of the mask and m_position stays unchanged; a following SetPos fits
  // it to the new range.
  info.fMask = SIF_RANGE | SIF_PAGE | (m_disableWhenUnneeded > 0 ? SIF_DISABLENOSCROLL : 0);
  info.nMin = m_minimum;
  info.nMax = m_maximum;
  info.nPage = static_cast<UINT>(std::max(m_page, 0));
  SetScrollInfo(m_window, m_bar, &info, redraw);
}

void ScrollBarState::SetPos(int32_t position, BOOL redraw) {
  m_position = Settle(Clamp(position));
  if (!m_window) {
    return;
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = m_position;
  SetScrollInfo(m_window, m_bar, &info, redraw);
}

void ScrollBarState::OnScroll(int code) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(m_window, m_bar, &info);
  const int64_t at = info.nPos;
  int64_t wanted = at;
  switch (code) {
    case SB_LINEUP:
      wanted = at - m_lineStep;
      break;
    case SB_LINEDOWN:
      wanted = at + m_lineStep;
      break;
    case SB_PAGEUP:
      wanted = at - m_pageStep;
      break;
    case SB_PAGEDOWN:
      wanted = at + m_pageStep;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      wanted = Settle(Clamp(info.nTrackPos));
      break;
    case SB_TOP:
      wanted = m_minimum;
      break;
    case SB_BOTTOM:
      wanted = m_maximum;
      break;
    default:
      return;
  }
  const int32_t before = m_position;
  // Stored before ScrollBy, so a window handling MsgContentScrolled already reads the new
  // position.
  m_position = Clamp(wanted);
  SetScrollPos(m_window, m_bar, m_position, TRUE);
  // Content moves against the position: going from 10 to 13 scrolls by -3.
  ScrollBy(before - m_position, TRUE);
}

void ScrollBarState::ScrollBy(int32_t delta, BOOL update) {
  if (delta == 0 || !m_window) {
    return;
  }
  if (m_bar == SB_HORZ) {
    ScrollWindow(m_window, delta, 0, nullptr, nullptr);
  } else {
    ScrollWindow(m_window, 0, delta, nullptr, nullptr);
  }
  SendMessageA(m_window, MsgContentScrolled, static_cast<WPARAM>(m_bar), 0);
  if (update) {
    UpdateWindow(m_window);
  }
}
