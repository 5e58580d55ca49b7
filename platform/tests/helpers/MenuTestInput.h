// What the menu tests feed the desktop and read back from it: queued
// messages served, keys pressed and let go, clicks, and screen pixels; and
// an action run from inside a menu loop.
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>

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

// What a test does once the menu loop it starts is on the screen and waits
// for input: set before the input, started from a message the loop sends,
// run by a thread timer, which only the loop itself can serve.
inline std::function<void()> whileOpen;

inline void CALLBACK RunWhileOpen(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto action = std::exchange(whileOpen, nullptr);
  if (action) action();
}

inline void StartWhileOpen() {
  if (whileOpen) SetTimer(nullptr, 0, 1, RunWhileOpen);
}
