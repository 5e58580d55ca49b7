// A region as y-x banded rectangles: bands of equal top and bottom sorted top
// to bottom, within a band disjoint spans sorted left to right, and no two
// touching bands with the same spans. Equal regions have equal rectangles.
#pragma once

#include <vector>

#include "platform/types.h"

namespace platform {

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& rect);

  // mode is one of RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF.
  static Region Combine(const Region& a, const Region& b, int mode);

  bool Empty() const { return rects_.empty(); }
  RECT Box() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Complexity() const;
  bool Contains(LONG x, LONG y) const;
  bool Intersects(const RECT& rect) const;
  void Offset(LONG dx, LONG dy);
  const std::vector<RECT>& Rects() const { return rects_; }

  friend bool operator==(const Region& a, const Region& b);

 private:
  std::vector<RECT> rects_;
};

bool RectEmpty(const RECT& rect);
RECT IntersectRects(const RECT& a, const RECT& b);

}  // namespace platform
