/*
 * Keeps sets of pixels as sorted, non-overlapping rectangles and combines them. Combine cuts both
 * inputs at their top and bottom edges, has SpansAt fetch the spans of either one in a band, and
 * lets CombineSpans apply the mode along the row. Bands that touch and match are merged, which
 * keeps the form unique. Contains and Intersects rely on the order to stop early, and operator==
 * relies on the uniqueness.
 */
#include "gdi/Region.h"

#include <algorithm>

#include "platform/gdi.h"

namespace platform {

namespace {

struct Span {
  LONG left;
  LONG right;
  friend bool operator==(const Span&, const Span&) = default;
};

// The spans of a region's band that covers the row range starting at y,
// into `spans` (whose storage is reused band after band).
void SpansAt(const std::vector<RECT>& rects, LONG y, std::vector<Span>& spans) {
  spans.clear();
  for (const RECT& r : rects) {
    // Rectangles are sorted by top, so none after this one can cover y.
    if (r.top > y) break;
    if (r.bottom > y) spans.push_back({r.left, r.right});
  }
}

// Decides from a cell's place in the two inputs whether it belongs to the result; an unknown mode
// keeps nothing, so Combine then returns an empty region.
bool Keep(bool inA, bool inB, int mode) {
  switch (mode) {
    case RGN_AND: return inA && inB;
    case RGN_OR: return inA || inB;
    case RGN_XOR: return inA != inB;
    case RGN_DIFF: return inA && !inB;
    default: return false;
  }
}

// The buffers one combination works in; kept across its bands, so a band
// costs no allocation once they have grown.
struct BandScratch {
  std::vector<Span> a;
  std::vector<Span> b;
  std::vector<LONG> edges;
};

// Walks the cells between neighbouring edges and asks Keep about each. XOR of [0, 10) and [5, 15)
// has the edges 0, 5, 10, 15: the middle cell lies in both and is dropped, leaving [0, 5) and [10,
// 15). Both span lists must be sorted left to right.
void CombineSpans(BandScratch& scratch, int mode, std::vector<Span>& out) {
  const std::vector<Span>& a = scratch.a;
  const std::vector<Span>& b = scratch.b;
  std::vector<LONG>& edges = scratch.edges;
  edges.clear();
  for (const Span& s : a) edges.insert(edges.end(), {s.left, s.right});
  for (const Span& s : b) edges.insert(edges.end(), {s.left, s.right});
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  out.clear();
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    LONG x0 = edges[i], x1 = edges[i + 1];
    while (ia < a.size() && a[ia].right <= x0) ++ia;
    while (ib < b.size() && b[ib].right <= x0) ++ib;
    // The ends of both inputs' spans are in edges, so a span holding x0 covers the cell up to x1.
    bool inA = ia < a.size() && a[ia].left <= x0;
    bool inB = ib < b.size() && b[ib].left <= x0;
    if (!Keep(inA, inB, mode)) continue;
    if (!out.empty() && out.back().right == x0) out.back().right = x1;
    else out.push_back({x0, x1});
  }
}

}  // namespace

bool RectEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (RectEmpty(r)) return RECT{0, 0, 0, 0};
  return r;
}

Region::Region(const RECT& rect) {
  if (!RectEmpty(rect)) rects_.push_back(rect);
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
  std::vector<LONG> edges;
  for (const RECT& r : a.rects_) edges.insert(edges.end(), {r.top, r.bottom});
  for (const RECT& r : b.rects_) edges.insert(edges.end(), {r.top, r.bottom});
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  Region out;
  BandScratch scratch;
  std::vector<Span> spans;
  std::vector<Span> previous;
  LONG previousBottom = 0;
  size_t previousStart = 0;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    LONG y0 = edges[i], y1 = edges[i + 1];
    // No rectangle begins or ends between y0 and y1, so row y0 stands for the whole band.
    SpansAt(a.rects_, y0, scratch.a);
    SpansAt(b.rects_, y0, scratch.b);
    CombineSpans(scratch, mode, spans);
    if (spans.empty()) {
      previous.clear();
      continue;
    }
    // A band that continues the one above with the same spans stretches its rectangles, from
    // previousStart on: [0, 10) over rows 0 to 10 and again over 10 to 20 becomes one rectangle 20
    // high.
    if (!previous.empty() && previousBottom == y0 && spans == previous) {
      for (size_t k = previousStart; k < out.rects_.size(); ++k) out.rects_[k].bottom = y1;
    } else {
      previousStart = out.rects_.size();
      for (const Span& s : spans) out.rects_.push_back(RECT{s.left, y0, s.right, y1});
      std::swap(previous, spans);
    }
    previousBottom = y1;
  }
  return out;
}

RECT Region::Box() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  // The first rectangle has the smallest top, so the loop leaves top alone.
  RECT box = rects_.front();
  for (const RECT& r : rects_) {
    box.left = std::min(box.left, r.left);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

int Region::Complexity() const {
  if (rects_.empty()) return NULLREGION;
  return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::Contains(LONG x, LONG y) const {
  for (const RECT& r : rects_) {
    if (r.top > y) break;
    if (y < r.bottom && x >= r.left && x < r.right) return true;
  }
  return false;
}

bool Region::Intersects(const RECT& rect) const {
  for (const RECT& r : rects_) {
    if (r.top >= rect.bottom) break;
    if (!RectEmpty(IntersectRects(r, rect))) return true;
  }
  return false;
}

void Region::Offset(LONG dx, LONG dy) {
  for (RECT& r : rects_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

bool operator==(const Region& a, const Region& b) {
  if (a.rects_.size() != b.rects_.size()) return false;
  for (size_t i = 0; i < a.rects_.size(); ++i) {
    const RECT &p = a.rects_[i], &q = b.rects_[i];
    if (p.left != q.left || p.top != q.top || p.right != q.right || p.bottom != q.bottom) return false;
  }
  return true;
}

}  // namespace platform
