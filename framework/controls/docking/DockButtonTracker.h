// Holds the mouse while a dock window's caption button is pressed: a
// never-shown window over the button that follows the pointer in and out
// and reports the release.
#pragma once

#include "framework/core/windows/Window.h"

class PDockWin;

class DockButtonTracker : public Window {
 public:
  explicit DockButtonTracker(PDockWin* owner) : m_owner(owner) {}

  // The rectangle is the button's, in screen coordinates.
  Status Start(const RECT& button);
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Finish(BOOL inside);

  PDockWin* m_owner;
  bool m_finishing = false;
};
