// The coverage one antialiasing sample adds to the 3 x 3 pixels around it,
// for each of the 16 x 16 sub-pixel positions: a footprint 65 % of a pixel
// wide each way, a full pixel gaining 4095.
#pragma once

#include <cstdint>

class BrushCoverageTable {
 public:
  BrushCoverageTable();
  // Nine entries, row-major from the row at y - 1 and the column at x - 1.
  const uint16_t* Cells(int32_t sx, int32_t sy) const { return cells_[sy][sx]; }

 private:
  uint16_t cells_[16][16][9];
};
