/*
 * Answers size questions about a pixel format from one constant table, giving 0 for a code outside
 * it.
 */
#include "imaging/pixels/PixelFormat.h"

namespace {

struct FormatInfo {
  uint32_t bits;
  uint32_t paletteEntries;
};

// Indexed by the numeric PixelFormat code, so the rows must keep the enum's order.
constexpr FormatInfo kFormats[kPixelFormatCount] = {
    {1, 2}, {4, 16}, {8, 256}, {16, 65536}, {8, 0},  {16, 0},
    {16, 0}, {24, 0}, {32, 0},  {64, 0},    {16, 0}, {32, 0},
};

}  // namespace

uint32_t PixelFormatBits(PixelFormat format) {
  const auto code = static_cast<uint32_t>(format);
  return IsPixelFormat(code) ? kFormats[code].bits : 0;
}

uint32_t PixelFormatPaletteEntries(PixelFormat format) {
  const auto code = static_cast<uint32_t>(format);
  return IsPixelFormat(code) ? kFormats[code].paletteEntries : 0;
}
