// Divides a window's client area between two panes at a movable bar: keeps
// the bar position (from the near or the far side), clamps it, computes the
// bar and pane rectangles and places the panes, keeping one pane's size
// while the window is resized. The controls move the bar with the mouse.
#pragma once

#include <cstdint>

#include "platform/types.h"

class Splitter {
 public:
  static constexpr uint32_t kVertical = 1;          // panes left and right
  static constexpr uint32_t kPressMustMove = 2;     // a press must move before a drag
  static constexpr uint32_t kNotifyLayout = 4;      // message 2112 instead of placing the panes
  static constexpr uint32_t kNoRepaint = 16;        // no immediate repaint after a layout
  static constexpr uint32_t kTrackSystemSize = 32;  // system sizing commands are tracked
  static constexpr uint32_t kFromFarSide = 64;      // the position counts from the right or bottom
  static constexpr UINT kMsgLayout = 2112;
  // Which pane keeps its size while the window is resized.
  static constexpr int32_t kKeepSecond = 0;
  static constexpr int32_t kKeepFirst = 1;

  Splitter(int32_t position, uint32_t flags);

  int32_t GetPos(HWND window) const;
  void SetPosFromNear(HWND window, int32_t nearPosition);
  void SetPos(HWND window, int32_t position, bool exact);
  bool HitTest(HWND window, int x, int y) const;
  int32_t BarThickness() const;
  void SplitRects(HWND window, RECT& first, RECT& second) const;
  void Layout(HWND window);
  void BeginResize(HWND window, const RECT& client);
  void EndResize() { m_tracking = false; }
  // From WM_SIZE: the size type and the new client size.
  void OnSize(HWND window, UINT sizeType, SIZE size);

  int32_t GetStoredPos() const { return m_position; }
  SIZE GetLastSize() const { return m_lastSize; }
  uint32_t GetFlags() const { return m_flags; }
  void SetPanes(HWND first, HWND second) {
    m_first = first;
    m_second = second;
  }
  bool HasPanes() const { return m_first || m_second; }
  void SetAnchor(int32_t anchor) { m_anchor = anchor; }
  void SetLimits(int32_t minimum, int32_t maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
  }

  // The mouse state the controls keep while they move the bar.
  int32_t mouseState = 0;  // 0 none, 1 pressed, 2 dragging
  bool hover = false;
  POINT pressPoint{};

 private:
  bool IsVertical() const { return (m_flags & kVertical) != 0; }
  bool FromFarSide() const { return (m_flags & kFromFarSide) != 0; }
  // The client extent along the bar's axis.
  static int32_t Extent(const RECT& client, bool vertical);
  void Notify(HWND window, WPARAM showState, LPARAM size) const;
  RECT BarRect(HWND window) const;

  int32_t m_position;
  uint32_t m_flags;
  HWND m_first{};
  HWND m_second{};
  int32_t m_anchor = kKeepFirst;
  int32_t m_minimum = INT32_MIN;
  int32_t m_maximum = INT32_MAX;
  bool m_tracking = false;
  int32_t m_anchorOffset = 0;
  SIZE m_lastSize{};
};
