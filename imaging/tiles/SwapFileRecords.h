// The stored records of a swap file: the 100-byte layout header, the chunk
// headers and the 24-byte tile records. Where the layout once held a pointer
// (tile table, BITMAPINFO block, tile pixels) the field keeps its 4 bytes and
// is written as 0, or as a "has pixels" mark for tiles; it is never read back
// as a reference.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

struct SwapFileHeader {
  int32_t format;
  int32_t width;
  int32_t height;
  int32_t tilesAcross;
  int32_t tilesDown;
  int32_t tileCount;
  int32_t tileSize;
  int32_t tileRowBytes;
  int32_t tileBytes;
  int32_t tileShift;
  uint32_t xDpi;
  uint32_t yDpi;
  uint32_t reservedTiles;
  uint32_t zeroFill;
  uint32_t reservedBitmapInfo;
  uint32_t bitmapInfoSize;
  uint32_t paletteCount;
  RECT bounds;
  uint32_t redMask;
  uint32_t greenMask;
  uint32_t blueMask;
  uint32_t alphaMask;
};
static_assert(sizeof(SwapFileHeader) == 100);
static_assert(offsetof(SwapFileHeader, tileShift) == 36);
static_assert(offsetof(SwapFileHeader, reservedTiles) == 48);
static_assert(offsetof(SwapFileHeader, reservedBitmapInfo) == 56);
static_assert(offsetof(SwapFileHeader, bitmapInfoSize) == 60);
static_assert(offsetof(SwapFileHeader, bounds) == 68);
static_assert(offsetof(SwapFileHeader, alphaMask) == 96);

struct SwapChunkHeader {
  uint32_t size;
  uint32_t id;
};
static_assert(sizeof(SwapChunkHeader) == 8);

constexpr uint32_t kSwapChunkTiles = 1;
constexpr uint32_t kSwapChunkBitmapInfo = 2;

struct SwapTileRecord {
  uint32_t flags;
  // Non-zero when the tile's pixel block follows in the pixel part.
  uint32_t hasPixels;
  uint16_t color[4];
  uint8_t pattern[8];
};
static_assert(sizeof(SwapTileRecord) == 24);
static_assert(offsetof(SwapTileRecord, hasPixels) == 4);
static_assert(offsetof(SwapTileRecord, color) == 8);
static_assert(offsetof(SwapTileRecord, pattern) == 16);
