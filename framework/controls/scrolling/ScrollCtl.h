// A window that owns a horizontal and a vertical scroll bar state and routes
// its scroll messages to them; the base of scrolling controls.
#pragma once

#include "framework/controls/scrolling/ScrollBarState.h"
#include "framework/core/windows/Window.h"

class ScrollCtl : public Window {
 public:
  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  ScrollBarState& Horizontal() { return m_horizontal; }
  ScrollBarState& Vertical() { return m_vertical; }

 private:
  ScrollBarState m_horizontal{0, 100, 1, 1, 10, 1, 0};
  ScrollBarState m_vertical{0, 100, 1, 1, 10, 1, 0};
};
