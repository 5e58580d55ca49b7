// An application object for one test, with its own registry folder, and the
// helpers the control tests share: pumping and input at client points.
#pragma once

#include <gtest/gtest.h>

#include "framework/core/app/Application.h"
#include "platform/desktop.h"
#include "platform/kernel.h"
#include "platform/messages.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/window.h"

class TestApplication {
 public:
  TestApplication() {
    application_.SetShortName("CorvTest");
    application_.SetTitle("Corvane Test");
    EXPECT_EQ(application_.Init(GetModuleHandleA(nullptr)), 0u);
  }
  ~TestApplication() { application_.Term(GetModuleHandleA(nullptr)); }
  TestApplication(const TestApplication&) = delete;
  TestApplication& operator=(const TestApplication&) = delete;

  Application& application() { return application_; }

 private:
  TemporaryRegistry registry_;
  Application application_;
};

// Dispatches what is queued until the queue is empty.
inline void PumpMessages() {
  MSG message{};
  while (PeekMessageA(&message, HWND(), 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Moves the mouse to a client point of window and lets the window see it.
inline void MoveTo(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  InjectMouseMove(point.x, point.y);
  PumpMessages();
}

// Each press a second after the last, so no two pair into a double click.
inline void Button(MouseButton button, bool down) {
  static DWORD clock = GetTickCount();
  clock += 1000;
  InjectMouseButton(button, down, clock);
  PumpMessages();
}

inline void Key(UINT virtualKey, bool down) {
  InjectKey(virtualKey, down);
  PumpMessages();
}
