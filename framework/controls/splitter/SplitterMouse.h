// The mouse, keyboard and size-move handling of a window's two-pane
// splitter: pressing and dragging the bar (past a threshold when the splitter
// asks for one), cancelling a drag, the bar's cursors and paint, and keeping
// the bar in place while the window is sized.
#pragma once

#include <cstdint>

#include "framework/core/mdi/Splitter.h"
#include "platform/window.h"

// Sent to the window when a drag starts and when it ends; wParam and lParam
// point at the first and the second pane's rectangles.
constexpr UINT MsgSplitterDragStart = 2113;
constexpr UINT MsgSplitterDragEnd = 2114;

class SplitterMouse {
 public:
  static constexpr uint32_t kPaintBar = 8;
  static constexpr UINT kVerticalBarCursor = 28000;
  static constexpr UINT kHorizontalBarCursor = 28001;

  explicit SplitterMouse(Splitter& splitter) : m_splitter(splitter) {}

  // The module's cursor over a vertical or a horizontal bar, loaded once.
  static HCURSOR BarCursor(bool verticalBar);

  // Handled messages set the result to 0. Nothing is handled while the
  // splitter has no pane.
  BOOL OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

 private:
  bool OnBar(HWND window, POINT client) const;
  void FollowPointer(HWND window, POINT client);
  void Cancel(HWND window);
  void SendPanes(HWND window, UINT message) const;
  BOOL OnSetCursor(HWND window);
  void PaintBar(HWND window, HDC dc) const;

  Splitter& m_splitter;
  int32_t m_savedPosition = 0;
  uint32_t m_sizing = 0;
  uint32_t m_pendingSystemCommand = 0;
};
