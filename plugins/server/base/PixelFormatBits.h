// Bits per pixel of a PixelFormat, and the row stride the file filters and
// the host agree on: whole bytes rounded up to a multiple of four.
#pragma once

#include <cstdint>

constexpr uint32_t PixelFormatBits(uint32_t format) {
  switch (format) {
    case 0: return 1;
    case 1: return 4;
    case 2:
    case 4: return 8;
    case 3:
    case 5:
    case 6:
    case 10: return 16;
    case 7: return 24;
    case 8:
    case 11: return 32;
    case 9: return 64;
    default: return 0;
  }
}

// 64-bit so that no side up to the host's limits can wrap it.
constexpr uint64_t RowStride(uint64_t width, uint32_t bits) {
  return ((width * bits + 7) / 8 + 3) / 4 * 4;
}
