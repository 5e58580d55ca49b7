#include "gdi/PenStroke.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace platform {

namespace {

// On and off runs of the styled one-pixel pens.
bool StyleOn(int style, uint32_t step) {
  switch (style) {
    case PS_DOT: return step % 6 < 3;
    case PS_DASH: return step % 24 < 18;
    default: return true;
  }
}

}  // namespace

PenStroke::PenStroke(DrawTarget& target, const Pen& pen)
    : target_(target), pen_(pen), pixel_(TargetPixel(target, pen.color)),
      gapPixel_(TargetPixel(target, target.Dc().state.backgroundColor)), width_(pen.PixelWidth()) {}

PenStroke::~PenStroke() {
  if (width_ > 1) FillSpansWithPixel(target_, wide_.Spans(), pixel_, target_.Dc().state.rop2);
}

void PenStroke::Plot(int32_t x, int32_t y) {
  if (width_ > 1) {
    // A round stamp of the pen's width centred on the pixel.
    int32_t half = width_ / 2;
    double center = (width_ - 1) / 2.0 - half;
    double r2 = (width_ / 2.0) * (width_ / 2.0);
    for (int32_t j = -half; j < width_ - half; ++j) {
      int32_t first = INT32_MAX, last = INT32_MIN;
      for (int32_t i = -half; i < width_ - half; ++i) {
        if ((i - center) * (i - center) + (j - center) * (j - center) > r2) continue;
        first = std::min(first, i);
        last = std::max(last, i);
      }
      if (first <= last) wide_.Add(y + j, x + first, x + last + 1);
    }
    return;
  }
  bool on = StyleOn(pen_.style, styleStep_++);
  const DcState& state = target_.Dc().state;
  if (on) PlotPixel(target_, x, y, pixel_, state.rop2);
  else if (state.backgroundMode == OPAQUE) PlotPixel(target_, x, y, gapPixel_, state.rop2);
}

void PenStroke::Segment(POINT a, POINT b) {
  if (pen_.IsNull()) return;
  int32_t dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
  int32_t sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int32_t err = dx - dy;
  int32_t x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    Plot(x, y);
    int32_t e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
  // Wide lines end in a round cap on the end point as well.
  if (width_ > 1) Plot(b.x, b.y);
}

}  // namespace platform
