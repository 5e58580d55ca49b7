/*
 * Shows the system caret over one image pixel, with a bitmap shaped to that pixel's size at the
 * current zoom. Place does the work, and MoveTo and Refresh go through it only while a caret
 * exists; until then MoveTo just remembers the point.
 */
#include "views/render/PixelCaret.h"

#include <algorithm>

#include "platform/window.h"
#include "views/render/CaretShape.h"

namespace {

constexpr COLORREF kCaretGrey = 0xAAAAAA;

HBITMAP MakeCaretBitmap(HWND window, const CaretShape& shape) {
  HDC screen = GetDC(window);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, shape.width, shape.height);
  HDC dc = bitmap ? CreateCompatibleDC(screen) : HDC();
  if (dc) {
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, shape.width, shape.height};
    // The caret is drawn by inverting, so black bits leave the screen unchanged and only the grey
    // ones show.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (int32_t y = 0; y < shape.height; ++y) {
      for (int32_t x = 0; x < shape.width; ++x) {
        if (shape.At(x, y)) SetPixel(dc, x, y, kCaretGrey);
      }
    }
    // The bitmap must leave the DC before it can serve the caret or be deleted later.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  ReleaseDC(window, screen);
  return bitmap;
}

}  // namespace

void PixelCaret::Place(HWND owner, const ImageView& view) {
  const POINT from = view.ImageToClientTopDown(point);
  const POINT to = view.ImageToClientTopDown(POINT{point.x + 1, point.y + 1});
  int32_t w = to.x - from.x;
  int32_t h = to.y - from.y;
  if (w < 2) w = 1;
  if (h < 2) h = 1;
  const CaretClass& caretClass = CaretClassFor(w);
  // The caret is rebuilt only when its size or owner changes; a plain move keeps the bitmap.
  if (w != size.cx || h != size.cy || owner != window || !bitmap) {
    Destroy();
    window = owner;
    size = SIZE{w, h};
    const CaretShape shape = MakeCaretShape(w, h);
    bitmap = MakeCaretBitmap(owner, shape);
    if (!bitmap || !CreateCaret(owner, bitmap, shape.width, shape.height)) {
      Destroy();
      return;
    }
  }
  // The shape is larger than the pixel by the class's extra size, so half of it goes to each side.
  SetCaretPos(from.x - caretClass.extraWidth / 2, from.y - caretClass.extraHeight / 2);
  ShowCaret(window);
}

void PixelCaret::Destroy() {
  // The caret goes before the bitmap it uses. Clearing window makes Show and Refresh do nothing
  // until the next Place.
  if (window) DestroyCaret();
  if (bitmap) DeleteObject(bitmap);
  window = HWND();
  bitmap = HBITMAP();
  size = SIZE{0, 0};
}

void PixelCaret::Show(BOOL show) {
  if (!window) return;
  if (show) {
    ShowCaret(window);
  } else {
    HideCaret(window);
  }
}

void PixelCaret::MoveTo(int32_t x, int32_t y, const ImageView& view, BOOL clamp) {
  if (clamp) {
    // The inner max keeps the upper bound from falling below 0 for an empty image, which clamp
    // does not allow.
    x = std::clamp(x, 0, std::max(view.imageWidth - 1, 0));
    y = std::clamp(y, 0, std::max(view.imageHeight - 1, 0));
  }
  point = POINT{x, y};
  view.grid.Snap(&point);
  if (window) Place(window, view);
}

void PixelCaret::Refresh(const ImageView& view) {
  if (window) Place(window, view);
}
