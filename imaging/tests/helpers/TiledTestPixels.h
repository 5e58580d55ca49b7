// Direct pixel access for tests of 32-bit (format 8) and 64-bit (format 9)
// tiled bitmaps, independent of the span code under test.
#pragma once

#include <cstdint>
#include <random>

#include "imaging/pixels/BlendDesc.h"
#include "imaging/tiles/TiledBitmap.h"

inline uint8_t* RawPixel(const TiledBitmap& bitmap, int32_t x, int32_t y) {
  const TileRecord* tile = bitmap.TileAt(x >> bitmap.TileShift(), y >> bitmap.TileShift());
  if (!tile || !tile->pixels) return nullptr;
  const int32_t mask = bitmap.TileSize() - 1;
  return tile->pixels + (y & mask) * bitmap.TileRowBytes() +
         (x & mask) * (TiledBitmap::BitsPerPixel(bitmap.Format()) / 8);
}

inline uint32_t Pixel32(const TiledBitmap& bitmap, int32_t x, int32_t y) {
  const uint8_t* at = RawPixel(bitmap, x, y);
  return at ? *reinterpret_cast<const uint32_t*>(at) : 0;
}

inline void SetPixel32(TiledBitmap& bitmap, int32_t x, int32_t y, uint32_t value) {
  *reinterpret_cast<uint32_t*>(RawPixel(bitmap, x, y)) = value;
}

// A format 8 bitmap with every tile allocated and filled from a fixed seed.
inline void MakeRandom32(TiledBitmap& bitmap, int32_t width, int32_t height, int32_t tileSize, uint32_t seed) {
  bitmap.Create(8, width, height, tileSize, 1, 75, 75);
  bitmap.AllocateAllTiles(true);
  std::mt19937 random(seed);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) SetPixel32(bitmap, x, y, uint32_t(random()));
  }
}

inline void MakeFilled32(TiledBitmap& bitmap, int32_t width, int32_t height, int32_t tileSize, uint32_t value) {
  bitmap.Create(8, width, height, tileSize, 1, 75, 75);
  bitmap.AllocateAllTiles(true);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) SetPixel32(bitmap, x, y, value);
  }
}

// A blend of the given operation at full opacity.
inline BlendDesc FullBlend(uint32_t mode) {
  BlendDesc blend;
  blend.mode = mode;
  blend.opacity16 = 0xFFFF;
  blend.opacity8 = 0xFF;
  return blend;
}
