// A window's pixels in a screenshot of the headless desktop saved as PNG
// and read back, as a viewer of the desktop would see them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window.h"

struct WindowShot {
  int width = 0;
  int height = 0;
  // Rows of RGBA pixels over the window's rectangle.
  std::vector<uint8_t> rgba;

  const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// name names the PNG in the test's temporary folder; it is kept when keep is set.
WindowShot ShootWindow(HWND window, const char* name, bool keep = false);
