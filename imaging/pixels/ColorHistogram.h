// Median cut over a colour cube kept as one bit per cell: adaptive palettes
// for colour reduction and the tree of the inverse palette.
#pragma once

#include "imaging/base/Status.h"

#include <cstddef>
#include <cstdint>

// One node of the median-cut tree. A leaf holds the ranges of its box in cell
// units; an inner node holds the split channel (byte index in a BGRA pixel)
// and the threshold on the 8-bit scale in the first two words; after the cut
// the words of a leaf from the green range on hold its colour sums and count.
struct ColorBox {
  uint32_t firstChild;
  uint32_t secondChild;
  uint32_t words[8];
};
static_assert(sizeof(ColorBox) == 40);

class ColorHistogram {
 public:
  static constexpr uint32_t kMaxBoxes = 512;

  ColorHistogram() = default;
  ~ColorHistogram();
  ColorHistogram(const ColorHistogram&) = delete;
  ColorHistogram& operator=(const ColorHistogram&) = delete;

  // Bits per channel, red, green, blue 1 to 8 and alpha 0 to 8.
  Status Init(uint32_t redBits, uint32_t greenBits, uint32_t blueBits, uint32_t alphaBits);
  // Marks the cell of one BGRA colour.
  void Add(uint32_t bgra);
  // Cuts the cube into at most `count` leaves.
  Status Split(uint32_t count);
  // Adds one BGRA colour to the sums of its leaf.
  void Accumulate(uint32_t bgra);
  // One BGRA entry per leaf in node order, the mean of what was accumulated.
  Status GetPalette(uint32_t* entries, uint32_t maxCount, uint32_t* count) const;

  bool IsSet(uint32_t cell) const;
  uint32_t Cell(uint32_t bgra) const;
  // Frees the bit set.
  void Release();

  // What a leaf accumulated: its colour count and the rounded mean of one
  // channel (0 red, 1 green, 2 blue, 3 alpha), a count of 0 taken as 1.
  static uint32_t LeafCount(const ColorBox& leaf);
  static uint32_t LeafMean(const ColorBox& leaf, uint32_t channel);

  uint32_t NodeCount() const { return nodeCount_; }
  const ColorBox& Box(uint32_t index) const { return boxes_[index]; }

 private:
  // The leaf a BGRA colour falls into.
  uint32_t FindLeaf(uint32_t bgra) const;
  uint32_t Min(const ColorBox& box, uint32_t channel) const { return box.words[2 * channel]; }
  uint32_t Max(const ColorBox& box, uint32_t channel) const { return box.words[2 * channel + 1]; }
  bool FaceHasBit(const ColorBox& box, uint32_t channel, uint32_t value) const;
  void Shrink(ColorBox& box) const;

  uint32_t bits_[4] = {};       // red, green, blue, alpha
  uint32_t dropShift_[4] = {};  // 8 - bits
  uint32_t cellShift_[4] = {};  // position of the channel in a cell number
  uint8_t* bitSet_ = nullptr;
  size_t bitSetBytes_ = 0;
  ColorBox boxes_[kMaxBoxes] = {};
  uint32_t nodeCount_ = 0;
};
