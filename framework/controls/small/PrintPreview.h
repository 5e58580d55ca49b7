// The empty canvas window of the print preview; the application's preview
// positions it and draws in it.
#pragma once

#include "framework/core/windows/Window.h"

class PrintPreview : public Window {
 public:
  static Status RegisterClass();
  static Status UnregisterClass();

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // A child of no size.
  Status Create(HWND parent);
};
