// The inverse palette: a binary tree over colour space whose leaves hold the
// mean colour of the palette entries in them and the index of the entry
// nearest that mean. Stores into indexed formats walk it instead of searching
// the palette for every pixel.
#pragma once

#include "imaging/base/Status.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t kNoChild = 0xFFFFFFFFu;
constexpr uint32_t kInversePaletteNodes = 512;

struct InversePaletteNode {
  uint32_t firstChild;   // kNoChild for a leaf
  uint32_t secondChild;
  uint32_t channel;      // inner node: byte index in a BGRA pixel
  uint32_t threshold;    // inner node: first child below it
  uint32_t meanRed;      // leaf: mean colour of its palette entries
  uint32_t meanGreen;
  uint32_t meanBlue;
  uint32_t meanAlpha;
  uint32_t colours;      // leaf: palette entries in it
  uint32_t index;        // leaf: nearest palette entry to the mean
};
static_assert(sizeof(InversePaletteNode) == 40);
static_assert(offsetof(InversePaletteNode, meanRed) == 16);
static_assert(offsetof(InversePaletteNode, index) == 36);

// Builds the tree of kInversePaletteNodes nodes for `count` BGRA entries
// (1 to 256); free it with FreeInversePalette.
Status BuildInversePalette(const uint32_t* palette, uint32_t count, InversePaletteNode** nodes);
void FreeInversePalette(InversePaletteNode* nodes);

// The leaf of an 8-bit BGRA colour (channel values may reach 256 when they
// come rounded from 16 bits).
const InversePaletteNode& FindInversePaletteLeaf(const InversePaletteNode* nodes, const uint32_t bgra[4]);
