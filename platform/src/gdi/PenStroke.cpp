#include "gdi/PenStroke.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// Lines longer than this are first cut to the clip box.
constexpr int64_t kLongLine = 4096;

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
    // A round stamp of the pen's width centred on the pixel; rows the clip
    // box cannot show are left out.
    int32_t half = width_ / 2;
    double center = (width_ - 1) / 2.0 - half;
    double r2 = (width_ / 2.0) * (width_ / 2.0);
    RECT box = target_.DcClipBox();
    int32_t firstRow = std::max(-half, box.top - y), lastRow = std::min(width_ - half, box.bottom - y);
    for (int32_t j = firstRow; j < lastRow; ++j) {
      double rest = r2 - (j - center) * (j - center);
      if (rest < 0) continue;
      double extent = std::sqrt(rest);
      auto first = static_cast<int32_t>(std::ceil(center - extent));
      auto last = static_cast<int32_t>(std::floor(center + extent));
      first = std::max(first, -half);
      last = std::min(last, width_ - half - 1);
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
  bool plotEnd = width_ > 1;
  int64_t major = std::max(std::abs(int64_t{b.x} - a.x), std::abs(int64_t{b.y} - a.y));
  if (major > kLongLine && !ClipLong(a, b, plotEnd)) return;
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
  if (plotEnd) Plot(b.x, b.y);
}

// Cuts a long line down to the part near the clip box, so that lines with
// far-away ends cost what their visible part costs; the dash pattern keeps
// its phase. False when nothing of the line comes near the box.
bool PenStroke::ClipLong(POINT& a, POINT& b, bool& plotEnd) {
  RECT box = target_.DcClipBox();
  double margin = width_ + 2.0;
  double x0 = a.x, y0 = a.y, ddx = double(b.x) - a.x, ddy = double(b.y) - a.y;
  double t0 = 0, t1 = 1;
  auto edge = [&](double p, double q) {
    if (p == 0) return q >= 0;
    double t = q / p;
    if (p < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    return t0 <= t1;
  };
  if (!edge(-ddx, x0 - (box.left - margin)) || !edge(ddx, (box.right + margin) - x0) ||
      !edge(-ddy, y0 - (box.top - margin)) || !edge(ddy, (box.bottom + margin) - y0))
    return false;
  double major = std::max(std::abs(ddx), std::abs(ddy));
  styleStep_ += static_cast<uint32_t>(std::llround(t0 * major));
  POINT start{static_cast<LONG>(std::lround(x0 + t0 * ddx)), static_cast<LONG>(std::lround(y0 + t0 * ddy))};
  POINT end{static_cast<LONG>(std::lround(x0 + t1 * ddx)), static_cast<LONG>(std::lround(y0 + t1 * ddy))};
  if (t1 < 1) plotEnd = true;
  a = start;
  b = end;
  return true;
}

}  // namespace platform
