// The application, preferences and window classes every host-pane test
// runs with, and a parent window that records the notices it is sent.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/tests/helpers/ScreenPixels.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/notify.h"
#include "pluginhost/ui/colors/CtlSwatch.h"

class UiTestApp {
 public:
  UiTestApp() {
    SetDesktopSize(800, 600);
    EXPECT_EQ(CtlSwatch::RegisterClass(), 0u);
  }
  ~UiTestApp() { CtlSwatch::UnregisterClass(); }
  FrameSettings& settings() { return settings_; }

 private:
  TestApplication app_;
  FrameSettings settings_;
};

struct Notice {
  UINT_PTR id;
  UINT code;
  WPARAM wParam;
};

// A top-level window that keeps every WM_NOTIFY it gets.
class NoticeParent : public Window {
 public:
  Status Open(int width = 400, int height = 300) {
    return Window::Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 10, 10, width, height, HWND(), nullptr, 0);
  }
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      notices.push_back({header->idFrom, header->code, wParam});
      return 0;
    }
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    return Window::WindowProc(window, message, wParam, lParam);
  }
  std::vector<Notice> notices;
  std::vector<UINT> commands;
};
