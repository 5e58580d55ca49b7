// The pixel buffers a colour filter's Apply owns: four channels a pixel,
// rows without padding, in the framework's accounted memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

constexpr int64_t RectWidth(const RECT& r) { return int64_t{r.right} - r.left; }
constexpr int64_t RectHeight(const RECT& r) { return int64_t{r.bottom} - r.top; }

// False for a buffer larger than the machine's memory, which sizes from
// stored values can ask for; such a request is refused rather than made.
bool FitsInMemory(int64_t bytes);

class PixelBuffer {
 public:
  PixelBuffer() = default;
  ~PixelBuffer();
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;

  // False, with no buffer, when a side is negative or the size cannot be had.
  // 16-bit pixels take 8 bytes, 8-bit ones 4.
  bool Allocate(int64_t width, int64_t height, int64_t pixelBytes = 8);
  uint16_t* data() const { return static_cast<uint16_t*>(block_); }
  uint8_t* bytes() const { return static_cast<uint8_t*>(block_); }

 private:
  void* block_ = nullptr;
};
