// Pixel access and small documents for the buffer manager and document tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/DocData.h"
#include "imaging/tests/helpers/TiledTestPixels.h"

// Every stored byte of the bitmap, tile by tile (absent tiles as no bytes).
inline std::vector<uint8_t> BitmapBytes(const TiledBitmap& bitmap) {
  std::vector<uint8_t> bytes;
  for (int32_t i = 0; i < bitmap.TileCount(); ++i) {
    const TileRecord* tile = bitmap.Tile(i);
    bytes.push_back(tile->pixels ? 1 : 0);
    if (tile->pixels) bytes.insert(bytes.end(), tile->pixels, tile->pixels + bitmap.TileBytes());
  }
  return bytes;
}

inline std::vector<uint8_t> BlockBytes(BufferManager& manager, const BufferHandle& handle) {
  RefPtr<TiledBitmap> bitmap;
  if (manager.Lock(bitmap, handle) != 0) return {};
  return BitmapBytes(*bitmap);
}

// Writes seeded random pixels into a locked 32-bit block and marks it changed.
inline void PaintRandom(BufferManager& manager, const BufferHandle& handle, uint32_t seed) {
  RefPtr<TiledBitmap> bitmap;
  ASSERT_EQ(manager.Lock(bitmap, handle), 0u);
  std::mt19937 random(seed);
  for (int32_t y = 0; y < bitmap->Height(); ++y) {
    for (int32_t x = 0; x < bitmap->Width(); ++x) SetPixel32(*bitmap, x, y, uint32_t(random()));
  }
  ASSERT_EQ(manager.MarkModified(handle), 0u);
}

inline BufferDescriptor Descriptor32(uint32_t width, uint32_t height, uint32_t background = 0) {
  BufferDescriptor d;
  d.width = width;
  d.height = height;
  d.tileSize = 32;
  d.background = ColorValue::From32(background);
  return d;
}

inline ImageInfo SmallImage(uint32_t layers, uint32_t frames, uint32_t width = 40, uint32_t height = 24) {
  ImageInfo info{};
  info.pixelFormat = 8;
  info.width = width;
  info.height = height;
  info.xDpi = info.yDpi = 75;
  info.layerCount = layers;
  info.frameCount = frames;
  info.version = 1;
  info.defaultFrameDelayNs = 100 * TimeSpan::kNsPerMillisecond;
  return info;
}
