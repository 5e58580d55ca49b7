// The reel pane below an animation window's canvas: it holds the reel and
// lays it out over its whole client area.
#pragma once

#include "framework/core/windows/Window.h"
#include "views/reel/CtlReel.h"

class AnmReelWin : public Window {
 public:
  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  CtlReel& Reel() { return m_reel; }

 private:
  CtlReel m_reel;
};
