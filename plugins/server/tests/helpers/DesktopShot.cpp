/*
 * Gets a window's pixels by saving the whole desktop as a PNG, decoding it to RGBA with libpng and
 * copying out the rows under the window's rectangle.
 */
#include "plugins/server/tests/helpers/DesktopShot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/desktop.h"

WindowShot ShootWindow(HWND window, const char* name, bool keep) {
  RECT rect{};
  GetWindowRect(window, &rect);
  const std::string path = testing::TempDir() + name;
  EXPECT_TRUE(SaveDesktopPng(path.c_str()));
  png_image image{};
  // libpng's simplified reader refuses an image whose version is not set.
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> desktop;
  if (png_image_begin_read_from_file(&image, path.c_str())) {
    image.format = PNG_FORMAT_RGBA;
    desktop.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, desktop.data(), 0, nullptr);
  }
  if (!keep) std::remove(path.c_str());
  WindowShot shot;
  // Cuts the window at the desktop's right and bottom edges: on a desktop 800 wide, a window from
  // 700 to 900 gives 100 columns.
  const int right = std::min<int>(rect.right, static_cast<int>(image.width));
  const int bottom = std::min<int>(rect.bottom, static_cast<int>(image.height));
  shot.width = std::max(0, right - static_cast<int>(rect.left));
  shot.height = std::max(0, bottom - static_cast<int>(rect.top));
  for (int y = rect.top; y < bottom; ++y) {
    const uint8_t* row = desktop.data() + (size_t(y) * image.width + size_t(rect.left)) * 4;
    shot.rgba.insert(shot.rgba.end(), row, row + size_t(shot.width) * 4);
  }
  return shot;
}
