// Key pixels of what the desktop shows, and the desktop kept as a PNG when a
// test failed, so the picture can be looked at.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/desktop.h"
#include "platform/gdi.h"
#include "platform/window.h"

// The colour at a client point of the window as the screen shows it.
inline COLORREF ClientPixel(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  const HDC screen = GetDC(HWND());
  const COLORREF color = GetPixel(screen, point.x, point.y);
  ReleaseDC(HWND(), screen);
  return color;
}

// Call in TearDown: writes <temp>/<test name>.png after a failure.
inline void KeepDesktopOnFailure() {
  if (!::testing::Test::HasFailure()) {
    return;
  }
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const auto path = std::filesystem::temp_directory_path() /
                    (std::string(info->test_suite_name()) + "." + info->name() + ".png");
  if (SaveDesktopPng(path.c_str())) {
    std::printf("desktop kept in %s\n", path.c_str());
  }
}
