// The shape of the pixel caret: by how wide one image pixel is on screen,
// cross marks around it, its outline with the marks, or a double outline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CaretClass {
  int32_t minimumWidth;
  int32_t style;  // 0 cross marks, 1 outline and marks, 2 double outline
  int32_t extraWidth;
  int32_t extraHeight;
};
static_assert(sizeof(CaretClass) == 16);

// The highest class whose minimum is not above the pixel width.
const CaretClass& CaretClassFor(int32_t pixelWidth);

struct CaretShape {
  int32_t width = 0;
  int32_t height = 0;
  CaretClass caretClass{};
  std::vector<uint8_t> lit;  // rows top-down, 1 where the grey is drawn
  bool At(int32_t x, int32_t y) const { return lit[static_cast<size_t>(y) * static_cast<size_t>(width) + x] != 0; }
};

// For one image pixel w x h client pixels big (each at least 1).
CaretShape MakeCaretShape(int32_t pixelWidth, int32_t pixelHeight);
