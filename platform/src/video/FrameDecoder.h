// Turns a video stream's samples into 24-bit bottom-up pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi.h"

namespace platform {

struct VideoFormat {
  int width = 0;
  int height = 0;  // rows, whichever way they are stored
  bool topDown = false;
  WORD bits = 0;
  DWORD compression = 0;
  std::vector<RGBQUAD> palette;

  // Null for a damaged format: a short header, sizes past the largest
  // side, or a palette longer than 256 entries or than the bytes there are.
  static std::optional<VideoFormat> Of(const std::vector<uint8_t>& format);
  // Uncompressed of 1 to 32 bits, RLE8, RLE4 and Motion JPEG.
  bool Decodable() const;
  // The bytes of one 24-bit row, a multiple of four.
  size_t PictureStride() const { return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}; }
  // The header of the 24-bit pictures the decoders make.
  BITMAPINFOHEADER PictureHeader() const;
  // RLE frames change the picture before them.
  bool Delta() const;
};

// Decodes one sample onto `picture` (height rows of PictureStride bytes,
// bottom row first), which holds the frame before it. False for damaged data.
bool DecodeSample(const VideoFormat& format, const uint8_t* data, size_t size, uint8_t* picture);

}  // namespace platform
