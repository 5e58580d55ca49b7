// A brush: solid, hatched, an 8 x 8 (or any size) pattern, or null.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/GdiObject.h"
#include "platform/gdi.h"

namespace platform {

struct BrushColors {
  COLORREF text;
  COLORREF background;
  bool opaque;
};

class Brush : public GdiObject {
 public:
  static std::shared_ptr<Brush> Solid(COLORREF color);
  static std::shared_ptr<Brush> Hatched(int hatch, COLORREF color);
  static std::shared_ptr<Brush> Null();
  // A pattern of 32-bit pixels; a monochrome pattern takes the DC's text
  // colour for black and its background colour for white.
  static std::shared_ptr<Brush> Pattern(int width, int height, std::vector<uint32_t> pixels, bool monochrome);

  DWORD Type() const override { return OBJ_BRUSH; }
  int Describe(int size, void* buffer) const override;

  bool IsNull() const { return style_ == BS_NULL; }
  bool IsSolid() const { return style_ == BS_SOLID; }
  COLORREF Color() const { return color_; }
  // The pixel at pattern position (px, py), both already reduced by the brush
  // origin; false where a hatch background is transparent.
  bool Sample(int32_t px, int32_t py, const BrushColors& colors, uint32_t& pixel) const;

 private:
  UINT style_ = BS_SOLID;
  COLORREF color_ = 0;
  int hatch_ = 0;
  int patternWidth_ = 0;
  int patternHeight_ = 0;
  bool monochrome_ = false;
  std::vector<uint32_t> pattern_;
};

}  // namespace platform
