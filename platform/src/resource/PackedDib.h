// A packed DIB as bitmap and icon resources hold it: header, colour table
// or masks, then the rows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi.h"

namespace platform {

class PackedDib {
 public:
  // False when the bytes are not a DIB this layer can draw, or are too short
  // for what the header declares.
  bool Parse(const BYTE* data, uint64_t size);

  int Width() const { return info_.header.biWidth; }
  int Height() const { return info_.header.biHeight < 0 ? -info_.header.biHeight : info_.header.biHeight; }
  // The header (always 40 bytes here) with its colours or masks.
  BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(&info_); }
  RGBQUAD* Colors() { return info_.colors; }
  int ColorCount() const { return colorCount_; }
  const BYTE* Bits() const { return bits_; }

  // A bitmap of the given size (the DIB's own when 0) holding the DIB,
  // either as a DIB section of its own format or as a 32-bit device bitmap.
  HBITMAP Create(int width, int height, bool section);

 private:
  static constexpr int kMaxColors = 256;
  struct InfoAndColors {
    BITMAPINFOHEADER header;
    RGBQUAD colors[kMaxColors];
  } info_{};
  int colorCount_ = 0;
  const BYTE* bits_ = nullptr;
};

}  // namespace platform
