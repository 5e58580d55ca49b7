/*
 * Swaps rows pairwise from both ends inward; with 5 rows, row 2 stays where it is.
 */
#include "imaging/buffers/BoundaryRows.h"

#include <algorithm>
#include <cstdint>

void ReverseRows(void* rows, size_t stride, size_t count) {
  auto* bytes = static_cast<uint8_t*>(rows);
  for (size_t top = 0; top < count / 2; ++top) {
    uint8_t* row = bytes + top * stride;
    std::swap_ranges(row, row + stride, bytes + (count - 1 - top) * stride);
  }
}
