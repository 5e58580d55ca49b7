// Strokes lines with a DC's pen: one-pixel lines (solid, dotted or dashed)
// are plotted as they are walked; wider lines are collected as round stamps
// and painted once at the end.
#pragma once

#include "gdi/Pen.h"
#include "gdi/SpanSet.h"

namespace platform {

class PenStroke {
 public:
  PenStroke(DrawTarget& target, const Pen& pen);
  ~PenStroke();
  PenStroke(const PenStroke&) = delete;
  PenStroke& operator=(const PenStroke&) = delete;

  // The line from a to b in DC coordinates; the end pixel is left out, as
  // LineTo does, so joined segments meet without overlap.
  void Segment(POINT a, POINT b);

 private:
  void Plot(int32_t x, int32_t y);
  bool ClipLong(POINT& a, POINT& b, bool& plotEnd);

  DrawTarget& target_;
  const Pen& pen_;
  uint32_t pixel_;
  uint32_t gapPixel_;
  int width_;
  uint32_t styleStep_ = 0;
  SpanSet wide_;
};

}  // namespace platform
