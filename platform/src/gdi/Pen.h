// A pen: style, width and colour of the lines and outlines drawn with it.
#pragma once

#include "gdi/GdiObject.h"
#include "platform/gdi.h"

namespace platform {

class Pen : public GdiObject {
 public:
  Pen(int style, int width, COLORREF color) : style(style), width(width), color(color) {}
  DWORD Type() const override { return OBJ_PEN; }
  int Describe(int size, void* buffer) const override;

  bool IsNull() const { return style == PS_NULL; }
  // Lines are at least one pixel wide; width 0 is the one-pixel cosmetic pen.
  int PixelWidth() const { return width < 1 ? 1 : width; }

  int style;
  int width;
  COLORREF color;
};

}  // namespace platform
