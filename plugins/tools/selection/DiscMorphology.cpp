/*
 * Finds the minimum or maximum under a disc by treating each disc row as a horizontal span. The
 * constructor stores the span half-widths, and Run combines the rows' results into out. Run is
 * const yet writes the shared runs_ scratch, so calls on one object must not overlap.
 */
#include "plugins/tools/selection/DiscMorphology.h"

#include <algorithm>
#include <cmath>

bool InsideDisc(int64_t dx, int64_t dy, int64_t radius) {
  // The 0.1 rounds the outline slightly outwards: at radius 5, cell (5, 1) lies at 5.099 and still
  // counts.
  return std::sqrt(static_cast<double>(dx * dx + dy * dy)) - 0.1 < static_cast<double>(radius);
}

DiscMorphology::DiscMorphology(int64_t radius, int64_t planeWidth)
    : radius_(radius),
      planeWidth_(planeWidth),
      halfWidths_(2 * radius + 1, 1, sizeof(int64_t)),
      runs_(planeWidth, 2, 1) {
  if (!halfWidths_) return;
  auto* half = reinterpret_cast<int64_t*>(halfWidths_.get());
  for (int64_t dy = -radius; dy <= radius; ++dy) {
    int64_t dx = 0;
    while (dx < radius && InsideDisc(dx + 1, dy, radius)) ++dx;
    half[dy + radius] = dx;
  }
}

template <bool kMax>
void DiscMorphology::Run(const uint8_t* plane, int64_t centreRow, uint8_t* out) const {
  const auto pick = [](uint8_t a, uint8_t b) { return kMax ? std::max(a, b) : std::min(a, b); };
  uint8_t* fromStart = runs_.get();
  uint8_t* fromEnd = runs_.get() + planeWidth_;
  const int64_t first = radius_;
  const int64_t last = planeWidth_ - radius_ - 1;
  // Starts from the value that any pixel replaces. The plane needs at least 2A columns, or this
  // range would run backwards.
  std::fill(out + first, out + last + 1, kMax ? uint8_t{0} : uint8_t{255});
  for (int64_t dy = -radius_; dy <= radius_; ++dy) {
    const uint8_t* row = plane + (centreRow + dy) * planeWidth_;
    const int64_t half = HalfWidth(dy);
    const int64_t width = 2 * half + 1;
    for (int64_t start = 0; start < planeWidth_; start += width) {
      const int64_t end = std::min(start + width, planeWidth_);
      fromStart[start] = row[start];
      for (int64_t x = start + 1; x < end; ++x) fromStart[x] = pick(fromStart[x - 1], row[x]);
      fromEnd[end - 1] = row[end - 1];
      for (int64_t x = end - 2; x >= start; --x) fromEnd[x] = pick(fromEnd[x + 1], row[x]);
    }
    // A span as wide as a block touches at most two blocks. With half = 2 and p = 6, fromEnd[4]
    // covers column 4 and fromStart[8] covers 5 to 8.
    for (int64_t p = first; p <= last; ++p) out[p] = pick(out[p], pick(fromEnd[p - half], fromStart[p + half]));
  }
}

// Erode and Dilate are inline in the header, so other translation units need these instantiations
// to link.
template void DiscMorphology::Run<false>(const uint8_t*, int64_t, uint8_t*) const;
template void DiscMorphology::Run<true>(const uint8_t*, int64_t, uint8_t*) const;
