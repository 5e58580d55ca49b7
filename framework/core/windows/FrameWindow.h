// The main frame as the code below the MDI frame sees it: a window that may
// hold an MDI client. The message loop takes both windows from it.
#pragma once

#include "framework/core/windows/Window.h"

class FrameWindow : public Window {
 public:
  // The MDI client's window, 0 while the frame has none.
  virtual HWND GetClientWindow() const = 0;
};
