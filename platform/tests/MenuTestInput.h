// What the menu tests feed the desktop and read back from it: queued
// messages served, keys pressed and let go, clicks, and screen pixels.
#pragma once

#include <initializer_list>

#include "platform/desktop.h"
#include "platform/win32.h"

inline void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

inline void Keys(std::initializer_list<UINT> keys) {
  for (UINT key : keys) {
    InjectKey(key, true);
    InjectKey(key, false);
  }
}

// Times are GetTickCount milliseconds, 0 for now; presses far enough apart
// in time never pair into a double click.
inline void Click(MouseButton button, int x, int y, DWORD time = 0) {
  InjectMouseMove(x, y, time);
  InjectMouseButton(button, true, time);
  InjectMouseButton(button, false, time);
}

inline COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  COLORREF color = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return color;
}
