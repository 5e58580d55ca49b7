/*
 * Paints rows of pixels through a raster operation. Spans arrive in DC coordinates; the painters
 * add the target's origin and draw the row pieces ForSpan hands back, while PlotPixel tests
 * Visible itself. FillSpansWithBrush passes solid brushes on to FillSpansWithPixel and samples the
 * others pixel by pixel.
 */
#include "gdi/Raster.h"

#include <algorithm>

namespace platform {

BrushColors ColorsOf(const DcState& state) {
  return BrushColors{state.textColor, state.backgroundColor, state.backgroundMode == OPAQUE};
}

uint32_t TargetPixel(const DrawTarget& target, COLORREF color) {
  uint32_t pixel = PixelFromColor(color);
  if (!target.Monochrome()) return pixel;
  // The weights add up to 100, hence the threshold of 128 * 100: pure green gives 255 * 59 = 15045
  // and turns white, pure red 7650 and turns black.
  uint32_t luma = ((pixel >> 16) & 0xFF) * 30 + ((pixel >> 8) & 0xFF) * 59 + (pixel & 0xFF) * 11;
  return luma >= 128 * 100 ? 0xFFFFFFu : 0;
}

void FillSpansWithBrush(DrawTarget& target, const std::vector<RowSpan>& spans, const Brush& brush, int rop2) {
  if (brush.IsNull()) return;
  if (brush.IsSolid()) {
    FillSpansWithPixel(target, spans, TargetPixel(target, brush.Color()), rop2);
    return;
  }
  const DcState& state = target.Dc().state;
  BrushColors colors = ColorsOf(state);
  POINT o = target.Origin();
  for (const RowSpan& s : spans) {
    target.ForSpan(s.y + o.y, s.x0 + o.x, s.x1 + o.x, [&](uint32_t* row, int32_t a, int32_t b) {
      int32_t py = s.y - state.brushOrigin.y;
      for (int32_t x = a; x < b; ++x) {
        uint32_t p;
        // The target's origin is taken off again because the pattern is anchored to the DC's brush
        // origin; where Sample returns false the pixel keeps its value.
        if (brush.Sample(x - o.x - state.brushOrigin.x, py, colors, p)) row[x] = ApplyRop2(rop2, p, row[x]);
      }
    });
  }
}

void FillSpansWithPixel(DrawTarget& target, const std::vector<RowSpan>& spans, uint32_t pixel, int rop2) {
  POINT o = target.Origin();
  for (const RowSpan& s : spans) {
    target.ForSpan(s.y + o.y, s.x0 + o.x, s.x1 + o.x, [&](uint32_t* row, int32_t a, int32_t b) {
      if (rop2 == R2_COPYPEN) {
        FillPixels(row + a, b - a, pixel);
        return;
      }
      for (int32_t x = a; x < b; ++x) row[x] = ApplyRop2(rop2, pixel, row[x]);
    });
  }
}

void PlotPixel(DrawTarget& target, int32_t x, int32_t y, uint32_t pixel, int rop2) {
  POINT o = target.Origin();
  int32_t sx = x + o.x, sy = y + o.y;
  if (!target.Visible(sx, sy)) return;
  uint32_t& d = target.Pixels().At(sx, sy);
  d = ApplyRop2(rop2, pixel, d);
}

}  // namespace platform
