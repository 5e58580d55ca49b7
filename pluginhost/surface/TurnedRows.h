// The canvas's tools count rows from the bottom, while a cell keeps its rows
// from the top: what such a user hands the surface is turned over on its way
// into the cell and back. A height of 0 turns nothing.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/FilterBlock.h"

// The point in the rows of a cell `height` high.
POINT TurnedPoint(const POINT& point, int32_t height);

// The block seen in the cell's rows while this lives: its area turned over
// and its pixel rows reversed; both are put back at the end, so a block read
// comes back in its owner's rows and a block written is left as it came.
class TurnedBlock {
 public:
  TurnedBlock(FilterBlock& block, int32_t height);
  ~TurnedBlock();
  TurnedBlock(const TurnedBlock&) = delete;
  TurnedBlock& operator=(const TurnedBlock&) = delete;

 private:
  void ReverseRows();

  FilterBlock& block_;
  RECT area_;
  bool turned_;
};
