/*
 * Each part of the file is appended to the end of one growing byte vector, so the order of the
 * calls is the order in the file. A screen that announces a global table must be followed directly
 * by that table, of the same bits. Image data follows its descriptor and is compressed in a buffer
 * of its own first, so a failed encoder adds nothing to the output.
 */
#include "plugins/server/filters/GifWriterParts.h"

#include <cstring>

#include "plugins/server/filters/GifLzwEncoder.h"

uint32_t GifBitsForColors(uint32_t colors) {
  // The result stays within 2 to 8, the code sizes used for the pixels: 2 colours give 2, 5 give
  // 3, and 300 give 8.
  uint32_t bits = 2;
  while (bits < 8 && (1u << bits) < colors) ++bits;
  return bits;
}

void GifPutBytes(std::vector<uint8_t>& out, const void* bytes, size_t count) {
  // Growing the vector can move its storage, so bytes must not point into out.
  const size_t at = out.size();
  out.resize(at + count);
  if (count > 0) std::memcpy(out.data() + at, bytes, count);
}

void GifPut16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void GifPutScreen(std::vector<uint8_t>& out, const char* signature, uint32_t width, uint32_t height,
                  uint32_t bits, bool globalTable) {
  GifPutBytes(out, signature, 6);
  GifPut16(out, width);
  GifPut16(out, height);
  // The table size is stored as bits less one: 8 bits with a global table give 0xF7.
  out.push_back(static_cast<uint8_t>((globalTable ? 0x80 : 0) | (bits - 1) << 4 | (bits - 1)));
  out.push_back(0);
  out.push_back(0);
}

void GifPutColorTable(std::vector<uint8_t>& out, const GifPalette& palette) {
  for (uint32_t n = 0; n < (1u << palette.bits); ++n) {
    // The table is padded with black to a full power of two: 5 colours at 3 bits make 8 entries,
    // 24 bytes.
    const uint32_t bgra = n < palette.count ? palette.entries[n] : 0;
    out.push_back(static_cast<uint8_t>(bgra >> 16));
    out.push_back(static_cast<uint8_t>(bgra >> 8));
    out.push_back(static_cast<uint8_t>(bgra));
  }
}

void GifPutImageDescriptor(std::vector<uint8_t>& out, uint32_t left, uint32_t top, uint32_t width,
                           uint32_t height, bool interlaced, const GifPalette* localTable) {
  out.push_back(0x2C);
  GifPut16(out, left);
  GifPut16(out, top);
  GifPut16(out, width);
  GifPut16(out, height);
  // An interlaced image with a 4-bit local table gives 0xC3.
  out.push_back(static_cast<uint8_t>((localTable ? 0x80 | (localTable->bits - 1) : 7) | (interlaced ? 0x40 : 0)));
  if (localTable) GifPutColorTable(out, *localTable);
}

namespace {

// Where source row i goes in an interlaced image of height h.
uint32_t InterlacedPosition(uint32_t i, uint32_t h) {
  // With h 10, rows 0 and 8 go to 0 and 1, row 4 to 2, rows 2 and 6 to 3 and 4, and the odd rows
  // to 5 to 9.
  if (i % 8 == 0) return i / 8;
  const uint32_t pass1 = (h + 7) / 8;
  if (i % 8 == 4) return pass1 + i / 8;
  const uint32_t pass2 = pass1 + (h + 3) / 8;
  if (i % 4 == 2) return pass2 + i / 4;
  return pass2 + (h + 1) / 4 + i / 2;
}

}  // namespace

HRESULT GifPutImageData(std::vector<uint8_t>& out, const uint8_t* rows, uint32_t width, uint32_t height,
                        uint32_t bits, bool interlaced, const uint8_t* alternates) {
  const size_t count = size_t{width} * height;
  std::vector<uint8_t> ordered, orderedAlternates;
  auto interlace = [&](const uint8_t* from, std::vector<uint8_t>& to) {
    to.resize(count);
    for (uint32_t y = 0; y < height; ++y) {
      std::memcpy(to.data() + size_t{InterlacedPosition(y, height)} * width, from + size_t{y} * width, width);
    }
    return to.data();
  };
  if (interlaced) {
    rows = interlace(rows, ordered);
    // The alternates are matched to pixels by position, so they need the same reordering.
    if (alternates != nullptr) alternates = interlace(alternates, orderedAlternates);
  }
  // A pixel costs at most one 12-bit code, 1.5 bytes, so two bytes each leave room for the clear
  // codes and block counts.
  std::vector<uint8_t> coded(2 * count + 100);
  size_t length = coded.size();
  GifLzwEncoder encoder;
  if (encoder.Encode(rows, count, bits, coded.data(), &length, alternates) != kGifLzwOk) return E_OUTOFMEMORY;
  out.push_back(static_cast<uint8_t>(bits));
  GifPutBytes(out, coded.data(), length);
  out.push_back(0);
  return S_OK;
}
