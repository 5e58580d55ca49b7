#include "plugins/colorfilters/PixelBuffer.h"

#include <limits>

#include "framework/core/base/Memory.h"
#include "platform/kernel.h"

bool FitsInMemory(int64_t bytes) {
  // Measured once: filters allocate a buffer a block, and the measure reads
  // the system's memory table.
  static const uint64_t total = [] {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : UINT64_MAX;
  }();
  return static_cast<uint64_t>(bytes) <= total;
}

PixelBuffer::~PixelBuffer() { MemFree(block_); }

bool PixelBuffer::Allocate(int64_t width, int64_t height, int64_t pixelBytes) {
  MemFree(block_);
  block_ = nullptr;
  // Sides from stored values may be anything; the product must not wrap.
  constexpr int64_t kMaxBytes = std::numeric_limits<int64_t>::max() / 2;
  if (width < 0 || height < 0 || pixelBytes <= 0) return false;
  if (width != 0 && height > kMaxBytes / pixelBytes / width) return false;
  const int64_t bytes = width * height * pixelBytes;
  if (!FitsInMemory(bytes)) return false;
  block_ = MemAlloc(bytes == 0 ? static_cast<size_t>(pixelBytes) : static_cast<size_t>(bytes));
  return block_ != nullptr;
}
