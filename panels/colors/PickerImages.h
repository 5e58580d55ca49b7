// The pictures of the colour pickers: the 256 x 256 colour cylinder in its six
// layouts, and the shade picker's shades and tints of one colour with their
// transparency, plain and over the checkerboard. Rows are kept bottom-up, as
// the screen shows them: row 0 is the bottom row.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi.h"

struct PickerImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, bottom row first

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
  void Resize(int w, int h);
  // Stretched over the rectangle, the bottom row at its bottom.
  void Draw(HDC dc, const RECT& rect) const;
};

constexpr int kCylinderSide = 256;
constexpr uint32_t kCylinderModes = 6;
constexpr uint32_t kShadeStandard = 0;
constexpr uint32_t kShadeLinear = 1;

// The colour of the pair (a, b) in a mode 0 to 5.
uint32_t CylinderColor(uint32_t mode, int a, int b);
// Not rotated, (a, b) lands at X = a, Y = 255 - b; rotated at X = b, Y = 255 - a.
void BuildCylinderImage(uint32_t mode, bool rotated, PickerImage& image);
// The shades of base (0xAARRGGBB) at the size, in a lower mode.
void BuildShadeImage(uint32_t base, uint32_t lowerMode, int width, int height, PickerImage& image);
// Every pixel blended over 16 x 16 squares of the two colours, opaque.
void CompositeOverChecker(const PickerImage& raw, COLORREF light, COLORREF dark, PickerImage& display);
