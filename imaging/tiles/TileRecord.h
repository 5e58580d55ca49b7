// One tile of a tiled bitmap: absent (no block, not special), stored (a pixel
// block) or solid (one colour kept in the record, no block).
#pragma once

#include <cstdint>

constexpr uint32_t kTileSolid = 0x10000;
// Any bit of the third flag byte makes a tile "special"; only the solid bit is defined.
constexpr uint32_t kTileSpecialMask = 0xFF0000;

struct TileRecord {
  uint32_t flags;
  uint8_t* pixels;
  // The solid colour at 16 bits per channel: blue, green, red, alpha.
  uint16_t color[4];
  // The solid colour as stored pixels of the format, repeated over 8 bytes.
  uint8_t pattern[8];

  bool IsSpecial() const { return (flags & kTileSpecialMask) != 0; }
  bool IsSolid() const { return (flags & kTileSolid) != 0; }
  bool IsEmpty() const { return !pixels && !IsSpecial(); }
};
