/*
 * Turns points and pixel blocks between rows counted from the bottom and rows counted from the
 * top, reversing a block in place and putting it back when its guard object ends.
 */
#include "pluginhost/surface/TurnedRows.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "imaging/buffers/BoundaryRows.h"

namespace {

// An edge turns to height - row (a pixel's row is its upper edge); rows far
// outside stay outside rather than overflow.
LONG TurnedRow(int64_t row, int32_t height) {
  return static_cast<LONG>(std::clamp<int64_t>(int64_t{height} - row, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
}

}  // namespace

POINT TurnedPoint(const POINT& point, int32_t height) {
  if (height <= 0) return point;
  // The extra 1 turns a pixel's row, not an edge: at height 10, row 0 becomes 9.
  return {point.x, TurnedRow(int64_t{point.y} + 1, height)};
}

TurnedBlock::TurnedBlock(FilterBlock& block, int32_t height)
    : block_(block), area_(block.area), turned_(height > 0) {
  if (!turned_) return;
  // The edges swap roles, so top stays above bottom: at height 10, rows 2 to 5 become 5 to 8.
  block_.area.top = TurnedRow(area_.bottom, height);
  block_.area.bottom = TurnedRow(area_.top, height);
  ReverseRows();
}

TurnedBlock::~TurnedBlock() {
  if (!turned_) return;
  ReverseRows();
  block_.area = area_;
}

void TurnedBlock::ReverseRows() {
  const int64_t width = int64_t{area_.right} - area_.left;
  const int64_t rows = int64_t{area_.bottom} - area_.top;
  const bool known = block_.kind == kBlockPixels32 || block_.kind == kBlockPixels64;
  // Only the two known pixel layouts have a row size to work with; a single row needs no
  // reversing.
  if (!block_.pixels || !known || width <= 0 || rows <= 1) return;
  const size_t pixelBytes = block_.kind == kBlockPixels64 ? 8 : 4;
  ::ReverseRows(block_.pixels, static_cast<size_t>(width) * pixelBytes, static_cast<size_t>(rows));
}
