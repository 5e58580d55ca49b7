// The common engine of BitBlt, StretchBlt, PatBlt and the DIB blits: maps
// each destination pixel to its source pixel (nearest, either direction
// mirrored), converts monochrome sources and targets, and applies the
// ternary raster operation, with straight copies and fills as fast paths.
#pragma once

#include <functional>

#include "gdi/Raster.h"

namespace platform {

struct BlitSource {
  int32_t width = 0;
  int32_t height = 0;
  // Row y (0 = top) of the source as 32-bit pixels, or null when the row is
  // not available; may decode into scratch (width pixels).
  std::function<const uint32_t*(int32_t y, uint32_t* scratch)> row;
  bool monochrome = false;
  // Colour pixels equal to this turn white on a monochrome target (the
  // source DC's background colour).
  uint32_t backgroundPixel = 0xFFFFFFu;
  // The source is the target surface itself (rows are copied before use).
  bool sameSurface = false;
};

struct BlitRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// Destination in DC coordinates; source in source pixels. source may be null
// for raster operations without a source.
void Blit(DrawTarget& target, BlitRect destination, const BlitSource* source, BlitRect from, DWORD rop);

// A DC's selected surface as a blit source, loaded for reading.
BlitSource SurfaceSource(Surface& surface, bool monochrome, bool sameSurface);

}  // namespace platform
