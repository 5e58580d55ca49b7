#include "plugins/colorfilters/PixelBuffer.h"

#include <limits>

#include "framework/core/base/Memory.h"

PixelBuffer::~PixelBuffer() { MemFree(pixels_); }

bool PixelBuffer::Allocate(int64_t width, int64_t height) {
  MemFree(pixels_);
  pixels_ = nullptr;
  constexpr int64_t kPixelBytes = 4 * sizeof(uint16_t);
  // Sides from stored values may be anything; the product must not wrap.
  constexpr int64_t kMaxBytes = std::numeric_limits<int64_t>::max() / 2;
  if (width < 0 || height < 0) return false;
  if (width != 0 && height > kMaxBytes / kPixelBytes / width) return false;
  const int64_t bytes = width * height * kPixelBytes;
  pixels_ = static_cast<uint16_t*>(MemAlloc(bytes == 0 ? kPixelBytes : static_cast<size_t>(bytes)));
  return pixels_ != nullptr;
}
