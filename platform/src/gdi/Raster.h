// Raster operations and the span painters every primitive ends in.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/Brush.h"
#include "gdi/DrawTarget.h"

namespace platform {

// One horizontal run [x0, x1) of row y, in DC coordinates.
struct RowSpan {
  int32_t y;
  int32_t x0;
  int32_t x1;
};

// Binary raster operation (R2_*) of pen P over destination D, bitwise.
constexpr uint32_t ApplyRop2(int rop2, uint32_t p, uint32_t d) {
  uint32_t code = static_cast<uint32_t>(rop2 - 1) & 0xF;
  uint32_t r = 0;
  if (code & 1) r |= ~p & ~d;
  if (code & 2) r |= ~p & d;
  if (code & 4) r |= p & ~d;
  if (code & 8) r |= p & d;
  return r;
}

// Ternary raster operation: bit (P<<2 | S<<1 | D) of the code's index byte
// gives the result for those input bits.
constexpr uint32_t ApplyRop3(uint8_t index, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(index & (1u << i))) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r;
}

// ApplyRop3 with the codes the program uses spelled out.
constexpr uint32_t EvaluateRop3(uint8_t index, uint32_t p, uint32_t s, uint32_t d) {
  switch (index) {
    case 0x00: return 0;
    case 0x11: return ~(s | d);
    case 0x33: return ~s;
    case 0x44: return s & ~d;
    case 0x55: return ~d;
    case 0x5A: return p ^ d;
    case 0x66: return s ^ d;
    case 0x88: return s & d;
    case 0xBB: return ~s | d;
    case 0xC0: return p & s;
    case 0xCC: return s;
    case 0xEE: return s | d;
    case 0xF0: return p;
    case 0xFB: return p | ~s | d;
    case 0xFF: return ~0u;
    default: return ApplyRop3(index, p, s, d);
  }
}

constexpr uint8_t RopIndex(DWORD rop) { return static_cast<uint8_t>(rop >> 16); }
constexpr bool RopUsesSource(DWORD rop) { return ((RopIndex(rop) >> 2) ^ RopIndex(rop)) & 0x33; }
constexpr bool RopUsesPattern(DWORD rop) { return ((RopIndex(rop) >> 4) ^ RopIndex(rop)) & 0x0F; }

// Coordinates are kept within 27 bits, as GDI has always done, so that sums
// of coordinates, sizes and origins cannot overflow.
constexpr LONG kCoordinateLimit = 1 << 27;
constexpr LONG ClampCoordinate(LONG v) { return v < -kCoordinateLimit ? -kCoordinateLimit : v > kCoordinateLimit ? kCoordinateLimit : v; }
constexpr POINT ClampPoint(POINT p) { return POINT{ClampCoordinate(p.x), ClampCoordinate(p.y)}; }
constexpr RECT ClampRect(const RECT& r) {
  return RECT{ClampCoordinate(r.left), ClampCoordinate(r.top), ClampCoordinate(r.right), ClampCoordinate(r.bottom)};
}

BrushColors ColorsOf(const DcState& state);

// A colour as the target stores it: black or white on a monochrome bitmap.
uint32_t TargetPixel(const DrawTarget& target, COLORREF color);

void FillSpansWithBrush(DrawTarget& target, const std::vector<RowSpan>& spans, const Brush& brush, int rop2);
void FillSpansWithPixel(DrawTarget& target, const std::vector<RowSpan>& spans, uint32_t pixel, int rop2);
// A pixel in DC coordinates, clipped.
void PlotPixel(DrawTarget& target, int32_t x, int32_t y, uint32_t pixel, int rop2);

}  // namespace platform
