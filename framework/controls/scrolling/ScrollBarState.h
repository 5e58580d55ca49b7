// The state of one window scroll bar: range, page, steps and a unit positions
// snap to, and the scrolling of the window's content when the position moves.
#pragma once

#include <cstdint>

#include "platform/window.h"

// Sent to the window after its content scrolled; wParam the bar.
constexpr UINT MsgContentScrolled = 2130;

class ScrollBarState {
 public:
  // A unit of 0 turns snapping off.
  ScrollBarState(int32_t minimum, int32_t maximum, int32_t page, int32_t lineStep, int32_t pageStep, int32_t unit,
                 int32_t disableWhenUnneeded);

  void Attach(HWND window, int bar) {
    m_window = window;
    m_bar = bar;
  }
  void SetRange(int32_t minimum, int32_t maximum, int32_t page, int32_t lineStep, int32_t pageStep, int32_t unit,
                BOOL redraw);
  // Clamps and snaps, then sets the bar.
  void SetPos(int32_t position, BOOL redraw);
  // Only for a unit above 0.
  int32_t Snap(int32_t value) const { return (value / m_unit) * m_unit; }
  // Applies a scroll code to the bar's position (the 32-bit track position for
  // the thumb) and scrolls the content by the move.
  void OnScroll(int code);
  // Scrolls the window content by delta along the bar, then tells the window.
  void ScrollBy(int32_t delta, BOOL update);

  int32_t GetPos() const { return m_position; }
  int32_t GetMinimum() const { return m_minimum; }
  int32_t GetMaximum() const { return m_maximum; }
  int32_t GetPage() const { return m_page; }
  int32_t GetUnit() const { return m_unit; }
  // The last position a page still fits: maximum - (page - 1).
  int32_t LastPosition() const;
  int32_t Clamp(int64_t position) const;

 private:
  // Below the last position: the minimum within one unit of it, else snapped;
  // at or past it: the last position.
  int32_t Settle(int32_t position) const;

  int32_t m_maximum, m_minimum, m_page, m_lineStep, m_pageStep, m_unit, m_disableWhenUnneeded;
  int32_t m_position = 0;
  int m_bar = SB_HORZ;
  HWND m_window{};
};
