// A window-less toggle drawn inside another control, with an image for each
// of its four states: off, off and pressed, on, on and pressed. The host
// passes its mouse messages and the offset of the button's item.
#pragma once

#include <cstdint>

#include "platform/controls.h"

class ImageButton {
 public:
  enum State { kOff = 0, kOffPressed = 1, kOn = 2, kOnPressed = 3 };

  void SetImages(HIMAGELIST images) { m_images = images; }
  void SetRect(const RECT& rect) { m_rect = rect; }
  void SetState(int state) { m_state = state; }
  int GetState() const { return m_state; }

  void Draw(HDC dc, int dx, int dy) const;
  // Whether the point lies in the button's rectangle moved by the origin.
  bool HitTest(int originX, int originY, POINT point) const;
  // WM_MOUSEMOVE to WM_LBUTTONDBLCLK at a client point; 1 when handled.
  BOOL OnMouse(HWND window, UINT message, int x, int y, POINT offset);
  // Shows the released state; 1 when a capture was active.
  BOOL Cancel(HWND window, POINT offset);

 private:
  RECT Placed(POINT offset) const;
  void Show(HWND window, int state, POINT offset);

  HIMAGELIST m_images{};
  RECT m_rect{};
  uint32_t m_captured = 0;
  int m_state = kOff;
};
