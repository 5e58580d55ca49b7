/*
 * Gathers half-open pieces per row and merges them only when the spans are asked for. Sorting by
 * start makes it enough to compare each piece with the last span written.
 */
#include "gdi/SpanSet.h"

#include <algorithm>

namespace platform {

void SpanSet::Add(int32_t y, int32_t x0, int32_t x1) {
  if (x1 > x0) rows_[y].emplace_back(x0, x1);
}

std::vector<RowSpan> SpanSet::Spans() const {
  std::vector<RowSpan> out;
  for (const auto& [y, pieces] : rows_) {
    std::vector<std::pair<int32_t, int32_t>> sorted = pieces;
    std::sort(sorted.begin(), sorted.end());
    size_t first = out.size();
    for (const auto& [a, b] : sorted) {
      // Touching pieces join too: [1, 4) and [4, 6) become [1, 6). `first` stops a piece from
      // joining a span of the row before.
      if (out.size() > first && out.back().x1 >= a) out.back().x1 = std::max(out.back().x1, b);
      else out.push_back(RowSpan{y, a, b});
    }
  }
  return out;
}

}  // namespace platform
