// A strip with a Cancel button beside a progress bar; a click on Cancel tells
// the parent with WM_NOTIFY code 1. Style bit 0 adds an etched grip at the right.
#pragma once

#include "framework/controls/small/ProgressBar.h"

class ProgressCancelBar : public Window {
 public:
  static constexpr DWORD kStyleGrip = 0x1;
  static constexpr UINT kCancelClicked = 1;

  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  Status Create(DWORD style, DWORD exStyle, int x, int y, int width, int height, HWND parent, UINT controlId);
  // The strip width that gives the bar this width.
  int GetWidthFor(int barWidth) const;

  ProgressBar bar;

 private:
  int ButtonWidth() const;
  bool HasGrip() const;
  void Layout(int width, int height);
  void Paint(HWND window);

  HWND m_button{};
  HFONT m_buttonFont{};
};
