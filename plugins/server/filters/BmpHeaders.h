// The stored headers of a BMP file, little-endian and packed: the 14-byte
// file header and the 40-byte information header that starts every header
// the filters accept.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct BmpFileHeader {
  uint16_t type;  // "BM"
  uint32_t size;
  uint16_t reserved1;
  uint16_t reserved2;
  uint32_t offBits;
};

struct BmpInfoHeader {
  uint32_t size;
  int32_t width;
  int32_t height;  // negative: rows stored top-down
  uint16_t planes;
  uint16_t bitCount;
  uint32_t compression;
  uint32_t sizeImage;
  int32_t xPelsPerMeter;
  int32_t yPelsPerMeter;
  uint32_t clrUsed;
  uint32_t clrImportant;
};

#pragma pack(pop)

static_assert(sizeof(BmpFileHeader) == 14);
static_assert(offsetof(BmpFileHeader, offBits) == 10);
static_assert(sizeof(BmpInfoHeader) == 40);
static_assert(offsetof(BmpInfoHeader, compression) == 16 && offsetof(BmpInfoHeader, clrUsed) == 32);

constexpr uint16_t kBmpSignature = 0x4D42;
constexpr uint32_t kBmpInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
