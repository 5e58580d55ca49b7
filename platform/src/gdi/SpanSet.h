// Pixels collected row by row before they are painted, so that a pixel that
// several pieces of a shape cover is painted once (this matters for the XOR
// raster operations).
#pragma once

#include <map>
#include <vector>

#include "gdi/Raster.h"

namespace platform {

class SpanSet {
 public:
  void Add(int32_t y, int32_t x0, int32_t x1);
  // Merged spans, top row first.
  std::vector<RowSpan> Spans() const;

 private:
  std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> rows_;
};

}  // namespace platform
