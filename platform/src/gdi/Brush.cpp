/*
 * Builds the brush kinds and answers what colour a brush has at a given position. The factories
 * check their arguments and return null for a bad hatch or pattern size, so Sample can index
 * without further checks. Sample repeats hatches and patterns endlessly in both directions by
 * wrapping the position into one tile.
 */
#include "gdi/Brush.h"

#include <cstring>

#include "gdi/Surface.h"

namespace platform {

namespace {

int32_t Wrap(int32_t value, int32_t size) {
  // The remainder of a negative value is negative in C++: -3 % 8 is -3, which becomes 5, so tiles
  // continue evenly left of and above the origin.
  int32_t r = value % size;
  return r < 0 ? r + size : r;
}

// Expects x and y already wrapped to 0..7, the 8 x 8 hatch cell.
bool HatchBit(int hatch, int32_t x, int32_t y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
  }
}

}  // namespace

std::shared_ptr<Brush> Brush::Solid(COLORREF color) {
  auto brush = std::make_shared<Brush>();
  brush->style_ = BS_SOLID;
  brush->color_ = color & 0x00FFFFFFu;
  return brush;
}

std::shared_ptr<Brush> Brush::Hatched(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto brush = Solid(color);
  brush->style_ = BS_HATCHED;
  brush->hatch_ = hatch;
  return brush;
}

std::shared_ptr<Brush> Brush::Null() {
  auto brush = std::make_shared<Brush>();
  brush->style_ = BS_NULL;
  return brush;
}

std::shared_ptr<Brush> Brush::Pattern(int width, int height, std::vector<uint32_t> pixels, bool monochrome) {
  // Sample's row * width + column index relies on this exact match between size and pixel count.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return nullptr;
  auto brush = std::make_shared<Brush>();
  brush->style_ = BS_PATTERN;
  brush->patternWidth_ = width;
  brush->patternHeight_ = height;
  brush->monochrome_ = monochrome;
  brush->pattern_ = std::move(pixels);
  return brush;
}

int Brush::Describe(int size, void* buffer) const {
  if (buffer == nullptr) return sizeof(LOGBRUSH);
  if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
  LOGBRUSH brush{style_, color_, static_cast<ULONG_PTR>(hatch_)};
  std::memcpy(buffer, &brush, sizeof brush);
  return sizeof brush;
}

bool Brush::Sample(int32_t px, int32_t py, const BrushColors& colors, uint32_t& pixel) const {
  switch (style_) {
    case BS_SOLID:
      pixel = PixelFromColor(color_);
      return true;
    case BS_HATCHED:
      if (HatchBit(hatch_, Wrap(px, 8), Wrap(py, 8))) {
        pixel = PixelFromColor(color_);
        return true;
      }
      // The background pixel is stored even when the result is false; the return value alone says
      // whether to paint it.
      pixel = PixelFromColor(colors.background);
      return colors.opaque;
    case BS_PATTERN: {
      uint32_t p = pattern_[static_cast<size_t>(Wrap(py, patternHeight_)) * patternWidth_ + Wrap(px, patternWidth_)];
      if (monochrome_) p = PixelFromColor((p & 0xFFFFFFu) != 0 ? colors.background : colors.text);
      pixel = p;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace platform
