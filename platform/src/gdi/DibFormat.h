// The pixel layout of a DIB (1, 4, 8, 16, 24 or 32 bits per pixel, BI_RGB or
// BI_BITFIELDS, either row order) and the conversion of its rows to and from
// 32-bit surface pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi.h"

namespace platform {

class DibFormat {
 public:
  // Checks a header with its colour table or masks; false for anything this
  // layer cannot read (compressed rows, odd depths, absurd sizes).
  static bool FromInfo(const BITMAPINFO* info, UINT usage, DibFormat& format);
  // The layout used for device-dependent bitmaps of a depth (rows top down,
  // 16-bit aligned as CreateBitmap takes them).
  static DibFormat Device(int32_t width, int32_t height, int bitsPerPixel);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool TopDown() const { return topDown_; }
  int BitsPerPixel() const { return bitsPerPixel_; }
  DWORD Compression() const { return compression_; }
  const DWORD* Masks() const { return masks_; }
  const std::vector<uint32_t>& Palette() const { return palette_; }
  void SetPalette(std::vector<uint32_t> palette) { palette_ = std::move(palette); }
  size_t RowBytes() const { return rowBytes_; }
  uint64_t ImageBytes() const { return static_cast<uint64_t>(rowBytes_) * static_cast<uint64_t>(height_); }
  // Byte offset of image row y counted from the top.
  size_t RowOffset(int32_t y) const {
    return static_cast<size_t>(topDown_ ? y : height_ - 1 - y) * rowBytes_;
  }

  void DecodeRow(const uint8_t* row, int32_t first, int32_t count, uint32_t* out) const;
  void EncodeRow(const uint32_t* pixels, int32_t count, uint8_t* row) const;

  static size_t AlignedRowBytes(int32_t width, int bitsPerPixel) {
    return ((static_cast<size_t>(width) * bitsPerPixel + 31) / 32) * 4;
  }
  // The colour table an indexed bitmap gets when nobody gave it one.
  static std::vector<uint32_t> DefaultPalette(int bitsPerPixel);

 private:
  uint8_t NearestIndex(uint32_t pixel) const;

  int32_t width_ = 0;
  int32_t height_ = 0;
  bool topDown_ = false;
  int bitsPerPixel_ = 32;
  DWORD compression_ = BI_RGB;
  DWORD masks_[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
  size_t rowBytes_ = 0;
  std::vector<uint32_t> palette_;
};

}  // namespace platform
