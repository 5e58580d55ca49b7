/*
 * Draws lines and frames as filled rectangles through FillSpan, which skips empty ones.
 */
#include "views/status/SpanLines.h"

#include <algorithm>

namespace {
void FillSpan(HDC dc, int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  const RECT span{left, top, right, bottom};
  // With a character count of 0 no glyph is drawn; ETO_OPAQUE alone fills the rectangle, so no
  // brush or pen has to be selected.
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &span, "", 0, nullptr);
}
}  // namespace

void DrawVertLine(HDC dc, int y1, int y2, int x) { FillSpan(dc, x, y1, x + 1, y1 + std::max(0, y2 - y1)); }

void DrawRectFrame(HDC dc, const RECT& rect) {
  FillSpan(dc, rect.left, rect.top, rect.right, rect.top + 1);
  FillSpan(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom);
  FillSpan(dc, rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1);
  FillSpan(dc, rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1);
}
