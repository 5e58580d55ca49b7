// What a pixel buffer is made of when it is built anew: its format, size,
// tile size, resolution and the colour a fresh buffer is filled with.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/pixels/ColorValue.h"

struct BufferDescriptor {
  uint32_t format = 8;
  uint32_t width = 0;
  uint32_t height = 0;
  // 0, or anything but 32, 64, 128 and 256, means 64.
  uint32_t tileSize = 0;
  uint32_t xDpi = 75;
  uint32_t yDpi = 75;
  ColorValue background;

  void ClearColor() { background = ColorValue(); }
};
static_assert(sizeof(BufferDescriptor) == 36);
static_assert(offsetof(BufferDescriptor, background) == 24);
