// The pixel buffers a colour filter's Apply owns: four u16 channels a pixel,
// rows without padding, in the framework's accounted memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

constexpr int64_t RectWidth(const RECT& r) { return int64_t{r.right} - r.left; }
constexpr int64_t RectHeight(const RECT& r) { return int64_t{r.bottom} - r.top; }

class PixelBuffer {
 public:
  PixelBuffer() = default;
  ~PixelBuffer();
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;

  // False, with no buffer, when a side is negative or the size cannot be had.
  bool Allocate(int64_t width, int64_t height);
  uint16_t* data() const { return pixels_; }

 private:
  uint16_t* pixels_ = nullptr;
};
