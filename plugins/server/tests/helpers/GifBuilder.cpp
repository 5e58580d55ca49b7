/*
 * Writes a GIF89a file from the fields of a GifBuilder in file order: header, global table,
 * looping block, then each image with its optional control block, and the trailer. Values go out
 * as they stand, without being checked against each other, which lets a test describe a damaged
 * file. GifLiteralData supplies the image data for images that bring none of their own.
 */
#include "GifBuilder.h"

#include <algorithm>

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

// The format stores a table size as a power: code n means 2 << n entries, so 4 entries give 1 and
// 256 give 7.
uint8_t SizeCode(size_t entries) {
  uint8_t code = 0;
  while ((2u << code) < entries) ++code;
  return code;
}

void PutTable(std::vector<uint8_t>& out, const std::vector<uint32_t>& table) {
  for (uint32_t rgb : table) out.insert(out.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
}

}  // namespace

std::vector<uint8_t> GifLiteralData(const std::vector<uint8_t>& indices, uint8_t codeSize) {
  // The clear code is the first value after the literals and the end code is the next one. Every
  // code is written one bit wider than codeSize.
  const uint32_t clear = 1u << codeSize;
  const uint32_t width = codeSize + 1u;
  std::vector<uint8_t> packed;
  uint32_t bits = 0, count = 0;
  auto put = [&](uint32_t code) {
    // Codes fill each byte from its low bit up, and a code may run over into the next byte.
    bits |= code << count;
    count += width;
    while (count >= 8) {
      packed.push_back(static_cast<uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  };
  // Each literal after the first adds a code; clear before the width grows.
  const uint32_t perClear = std::max(1u, clear - 2);
  for (size_t n = 0; n < indices.size(); ++n) {
    // With code size 2 the clear code is 4 and the first free code is 6. A third literal would add
    // code 7 and make the reader switch to 4 bits, so a clear goes out before every second
    // literal.
    if (n % perClear == 0) put(clear);
    put(indices[n]);
  }
  put(clear + 1);
  if (count > 0) packed.push_back(static_cast<uint8_t>(bits));
  std::vector<uint8_t> out;
  // A sub-block's length is one byte: 300 packed bytes become blocks of 255 and 45, then the zero
  // terminator.
  for (size_t at = 0; at < packed.size(); at += 255) {
    const size_t length = std::min<size_t>(255, packed.size() - at);
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
               packed.begin() + static_cast<std::ptrdiff_t>(at + length));
  }
  out.push_back(0);
  return out;
}

std::vector<uint8_t> GifBuilder::Bytes() const {
  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(out, width);
  Put16(out, height);
  out.push_back(static_cast<uint8_t>(globalTable.empty() ? 0 : 0x80 | SizeCode(globalTable.size())));
  out.insert(out.end(), {background, 0});
  PutTable(out, globalTable);
  if (loopCount) {
    out.insert(out.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1});
    Put16(out, *loopCount);
    out.push_back(0);
  }
  for (const GifBuilderImage& image : images) {
    if (image.control) {
      const GifBuilderControl& c = *image.control;
      out.insert(out.end(), {0x21, 0xF9, 4, static_cast<uint8_t>(c.disposal << 2 | (c.transparent ? 1 : 0))});
      Put16(out, c.delay);
      out.insert(out.end(), {c.transparentIndex, 0});
    }
    out.push_back(0x2C);
    for (uint16_t v : {image.left, image.top, image.width, image.height}) Put16(out, v);
    uint8_t packed = image.interlaced ? 0x40 : 0;
    if (!image.localTable.empty()) packed |= static_cast<uint8_t>(0x80 | SizeCode(image.localTable.size()));
    out.push_back(packed);
    PutTable(out, image.localTable);
    out.push_back(image.codeSize);
    // Ready-made data goes in unchanged, and the indices are then ignored.
    const std::vector<uint8_t> data = image.data.empty() ? GifLiteralData(image.indices, image.codeSize) : image.data;
    out.insert(out.end(), data.begin(), data.end());
  }
  out.push_back(0x3B);
  return out;
}
