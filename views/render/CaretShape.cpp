/*
 * Picks a caret class by the pixel's width, sizes a raster to the pixel plus the class's extra,
 * and marks the lit cells through a canvas that writes into the shape.
 */
#include "views/render/CaretShape.h"

#include <algorithm>

namespace {

// Ordered by rising minimum width, which the search from the end relies on; entry 0 is the
// fallback.
constexpr CaretClass kClasses[] = {{0, 0, 6, 6}, {5, 1, 4, 4}, {6, 1, 6, 6}, {10, 2, 0, 0}};

class Canvas {
 public:
  explicit Canvas(CaretShape& shape) : m_shape(shape) {}
  // Half-open, as the lines are drawn.
  void Row(int32_t y, int32_t from, int32_t to) {
    for (int32_t x = from; x < to; ++x) Set(x, y);
  }
  void Column(int32_t x, int32_t from, int32_t to) {
    for (int32_t y = from; y < to; ++y) Set(x, y);
  }
  void Outline(int32_t l, int32_t t, int32_t r, int32_t b) {
    Row(t, l, r);
    Row(b - 1, l, r);
    Column(l, t + 1, b - 1);
    Column(r - 1, t + 1, b - 1);
  }
  // An even side has two middle lines and gets a mark two thick; an odd side has one, drawn twice.
  void Marks(int32_t ex, int32_t ey) {
    int32_t w = m_shape.width, h = m_shape.height;
    for (int32_t y : {h / 2, h % 2 == 0 ? h / 2 - 1 : h / 2}) {
      Row(y, 0, ex / 2);
      Row(y, w - ex / 2, w);
    }
    for (int32_t x : {w / 2, w % 2 == 0 ? w / 2 - 1 : w / 2}) {
      Column(x, 0, ey / 2);
      Column(x, h - ey / 2, h);
    }
  }

 private:
  // Clipping matters for flat pixels: at height 1 the inner of the two outlines falls outside the
  // raster.
  void Set(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= m_shape.width || y >= m_shape.height) return;
    m_shape.lit[static_cast<size_t>(y) * static_cast<size_t>(m_shape.width) + x] = 1;
  }
  CaretShape& m_shape;
};

}  // namespace

const CaretClass& CaretClassFor(int32_t pixelWidth) {
  for (int32_t i = 3; i > 0; --i) {
    if (kClasses[i].minimumWidth <= pixelWidth) return kClasses[i];
  }
  return kClasses[0];
}

CaretShape MakeCaretShape(int32_t pixelWidth, int32_t pixelHeight) {
  pixelWidth = std::max(pixelWidth, 1);
  pixelHeight = std::max(pixelHeight, 1);
  CaretShape shape;
  shape.caretClass = CaretClassFor(pixelWidth);
  int32_t ex = shape.caretClass.extraWidth, ey = shape.caretClass.extraHeight;
  shape.width = pixelWidth + ex;
  shape.height = pixelHeight + ey;
  shape.lit.assign(static_cast<size_t>(shape.width) * static_cast<size_t>(shape.height), 0);
  Canvas canvas(shape);
  switch (shape.caretClass.style) {
    case 1:
      // A 7x7 pixel gives a 13x13 raster: the outline spans 3 to 9, and the marks fill 0 to 2 and
      // 10 to 12.
      canvas.Outline(ex / 2, ey / 2, shape.width - ex / 2, shape.height - ey / 2);
      canvas.Marks(ex, ey);
      break;
    case 2:
      canvas.Outline(0, 0, shape.width, shape.height);
      canvas.Outline(1, 1, shape.width - 1, shape.height - 1);
      break;
    default:
      canvas.Marks(ex, ey);
      break;
  }
  return shape;
}
