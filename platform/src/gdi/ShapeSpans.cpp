/*
 * Turns ellipses, rounded rectangles and polygons into pixel rows for the span painters, taking
 * pixels by their centres. The two convex shapes hold one run per row from top on, with an empty
 * run where nothing shows, so that a row's y is top plus its index. SplitOutline or AllRows then
 * makes spans of them; PolygonSpans gives spans directly, as a row may have several. The row range
 * limits the work to the rows asked for.
 */
#include "gdi/ShapeSpans.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Pixels whose centres lie within [from, to] of a continuous row extent.
std::pair<int32_t, int32_t> CentresWithin(double from, double to) {
  // Pixel x has its centre at x + 0.5. An extent from 0.7 to 3.3 gives ceil(0.2) = 1 and
  // floor(2.8) + 1 = 3, the half-open run [1, 3).
  auto a = static_cast<int32_t>(std::ceil(from - 0.5));
  auto b = static_cast<int32_t>(std::floor(to - 0.5)) + 1;
  return {a, b};
}

}  // namespace

ConvexShape EllipseShape(const RECT& box, RowRange rows) {
  ConvexShape shape;
  int32_t first = std::max(box.top, rows.first), last = std::min(box.bottom, rows.second);
  shape.top = first;
  double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
  for (int32_t y = first; y < last; ++y) {
    double t = (y + 0.5 - cy) / ry;
    double k = 1.0 - t * t;
    if (k < 0) {
      shape.rows.emplace_back(0, 0);
      continue;
    }
    double dx = rx * std::sqrt(k);
    shape.rows.push_back(CentresWithin(cx - dx, cx + dx));
  }
  return shape;
}

ConvexShape RoundRectShape(const RECT& box, int32_t cornerWidth, int32_t cornerHeight, RowRange rows) {
  ConvexShape shape;
  int32_t first = std::max(box.top, rows.first), last = std::min(box.bottom, rows.second);
  shape.top = first;
  // The corner sizes are full ellipse diameters, halved here; they are capped at the box so that
  // opposite corners cannot overlap.
  double rx = std::min<double>(std::abs(cornerWidth), box.right - box.left) / 2.0;
  double ry = std::min<double>(std::abs(cornerHeight), box.bottom - box.top) / 2.0;
  for (int32_t y = first; y < last; ++y) {
    double yc = y + 0.5;
    double dy = 0;
    if (yc < box.top + ry) dy = box.top + ry - yc;
    else if (yc > box.bottom - ry) dy = yc - (box.bottom - ry);
    double inset = 0;
    if (dy > 0 && ry > 0) {
      double t = dy / ry;
      inset = rx - rx * std::sqrt(std::max(0.0, 1.0 - t * t));
    }
    shape.rows.push_back(CentresWithin(box.left + inset, box.right - inset));
  }
  return shape;
}

// A 4 by 4 square with thickness 1 puts its first and last rows whole into ring, and of the two
// between, the end pixels into ring and the middle two into inside.
void SplitOutline(const ConvexShape& shape, int32_t thickness, std::vector<RowSpan>& ring, std::vector<RowSpan>& inside) {
  std::vector<std::pair<int32_t, int32_t>> inner = shape.rows;
  // Each pass peels the pixels that have a 4-neighbour outside.
  for (int32_t pass = 0; pass < thickness; ++pass) {
    std::vector<std::pair<int32_t, int32_t>> next(inner.size(), {0, 0});
    for (size_t i = 0; i < inner.size(); ++i) {
      // The first and last rows of the list count as touching the outside, even where the row
      // range cut the shape.
      if (i == 0 || i + 1 == inner.size()) continue;
      auto [a, b] = inner[i];
      a = std::max({a + 1, inner[i - 1].first, inner[i + 1].first});
      b = std::min({b - 1, inner[i - 1].second, inner[i + 1].second});
      if (inner[i - 1].first >= inner[i - 1].second || inner[i + 1].first >= inner[i + 1].second) a = b;
      if (a < b) next[i] = {a, b};
    }
    inner = std::move(next);
  }
  for (size_t i = 0; i < shape.rows.size(); ++i) {
    auto y = static_cast<int32_t>(shape.top + static_cast<int32_t>(i));
    auto [a, b] = shape.rows[i];
    if (a >= b) continue;
    auto [ia, ib] = inner[i];
    if (ia >= ib) {
      ring.push_back({y, a, b});
      continue;
    }
    ring.push_back({y, a, ia});
    ring.push_back({y, ib, b});
    inside.push_back({y, ia, ib});
  }
}

std::vector<RowSpan> AllRows(const ConvexShape& shape) {
  std::vector<RowSpan> spans;
  for (size_t i = 0; i < shape.rows.size(); ++i)
    if (shape.rows[i].first < shape.rows[i].second)
      spans.push_back({shape.top + static_cast<int32_t>(i), shape.rows[i].first, shape.rows[i].second});
  return spans;
}

std::vector<RowSpan> PolygonSpans(const POINT* points, int count, RowRange rows) {
  std::vector<RowSpan> spans;
  if (count < 3) return spans;
  int32_t top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  top = std::max(top, rows.first);
  bottom = std::min(bottom, rows.second);
  std::vector<double> crossings;
  for (int32_t y = top; y < bottom; ++y) {
    double yc = y + 0.5;
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const POINT& p = points[i];
      const POINT& q = points[(i + 1) % count];
      // Vertices lie at whole y and yc halfway between, so no vertex is ever hit. Horizontal edges
      // drop out here, which keeps the division below from meeting zero.
      if ((p.y <= yc) == (q.y <= yc)) continue;
      crossings.push_back(p.x + (yc - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y));
    }
    std::sort(crossings.begin(), crossings.end());
    // Crossings are taken in pairs, so the row is filled from the first to the second, the third
    // to the fourth; a part the outline covers twice stays empty.
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      auto [a, b] = CentresWithin(crossings[k], crossings[k + 1]);
      // The right edge belongs to the next shape, as with rectangles.
      if (static_cast<double>(b) - 0.5 >= crossings[k + 1]) --b;
      if (a < b) spans.push_back({y, a, b});
    }
  }
  return spans;
}

}  // namespace platform
