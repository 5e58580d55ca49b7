/*
 * Draws outlines in XOR and keeps what it has drawn, so that the same drawing repeated restores
 * the picture. Add draws a path and appends it to the kept outline, and Clear draws the kept
 * outline once more to erase it. A tool's move needs Take first, then Add for the new outline,
 * then Erase for the old one. An erase only works with the pen and the view that were used for the
 * drawing.
 */
#include "views/canvas/CanvasOverlay.h"

#include "framework/core/menus/GdiCache.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/window.h"

namespace {

constexpr int32_t kFixedShift = 14;
constexpr int32_t kFixedOne = 1 << kFixedShift;

HPEN CachePen(uint32_t pen) {
  ModuleContext* module = ModuleContext::Get();
  GdiCache* cache = module ? module->GetGdiCache() : nullptr;
  if (!cache) return HPEN();
  switch (pen) {
    case 0: return cache->blackPen;
    case 1: return cache->grayPen;
    case 2: return cache->whitePen;
    case 3: return cache->lightGrayPen;
    case 4: return cache->blackDotPen;
    default: return cache->lightGrayDotPen;
  }
}

POINT ClientOf(const ImageView& view, int32_t fx, int32_t fy) {
  // The shift rounds down, below zero too, so the fraction masked out below counts upward from
  // this pixel: -1 gives pixel -1 and fraction 16383.
  const POINT pixel{fx >> kFixedShift, fy >> kFixedShift};
  POINT at = view.ImageToClient(pixel);
  const POINT next = view.ImageToClient(POINT{pixel.x + 1, pixel.y + 1});
  // Zoomed in, a point inside a pixel lies inside its square.
  if (next.x - at.x > 1) {
    // With 8 client pixels to an image pixel, a fraction of 8192 adds 8192 * 8 / 16384 = 4.
    at.x += (fx & (kFixedOne - 1)) * (next.x - at.x) / kFixedOne;
    at.y += (fy & (kFixedOne - 1)) * (next.y - at.y) / kFixedOne;
  }
  at.y -= 1;
  return at;
}

}  // namespace

void DrawXorOutline(HDC dc, const OutlinePath& path, const ImageView& view, uint32_t pen) {
  const int saved = SaveDC(dc);
  SetROP2(dc, R2_NOTXORPEN);
  if (HPEN chosen = CachePen(pen)) SelectObject(dc, chosen);
  uint32_t cursor = 0;
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  while (path.NextFlatSegment(cursor, x0, y0, x1, y1) == kStatusOk) {
    const POINT from = ClientOf(view, x0, y0);
    const POINT to = ClientOf(view, x1, y1);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
  }
  // Puts the previous pen back, so the cache's pen does not stay selected in the caller's DC.
  RestoreDC(dc, saved);
}

Status CanvasOverlay::Add(HWND window, const OutlinePath& path, const ImageView& view) {
  // A tool drawing again shows the outline again.
  hidden = false;
  if (window) {
    HDC dc = GetDC(window);
    DrawXorOutline(dc, path, view, m_pen);
    ReleaseDC(window, dc);
  }
  return m_path.AppendTranslated(path);
}

void CanvasOverlay::Clear(HWND window, const ImageView& view) {
  // A hidden outline is off the screen already; drawing it here would make it appear.
  if (window && !IsEmpty() && !hidden) {
    HDC dc = GetDC(window);
    DrawXorOutline(dc, m_path, view, m_pen);
    ReleaseDC(window, dc);
  }
  m_path.Points().Clear();
}

void CanvasOverlay::Draw(HDC dc, const ImageView& view, const RECT* clip) const {
  if (IsEmpty()) return;
  const int saved = SaveDC(dc);
  if (clip) IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
  DrawXorOutline(dc, m_path, view, m_pen);
  RestoreDC(dc, saved);
}

void CanvasOverlay::Take(OutlinePath& taken) {
  taken.Points().Clear();
  // When hidden, `taken` stays empty and the later Erase returns without drawing.
  if (!hidden) taken.AppendTranslated(m_path);
  hidden = false;
  m_path.Points().Clear();
}

void CanvasOverlay::Erase(HWND window, const OutlinePath& taken, const ImageView& view) const {
  if (!window || taken.CountSegments() == 0) return;
  HDC dc = GetDC(window);
  DrawXorOutline(dc, taken, view, m_pen);
  ReleaseDC(window, dc);
}
