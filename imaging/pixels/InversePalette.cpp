/*
 * Builds a binary tree that maps a colour to a palette index without scanning the palette for
 * every pixel. BuildInversePalette lets a ColorHistogram split the palette's colours into boxes,
 * copies the boxes into a flat node array and gives each leaf the entry nearest its mean.
 * FindInversePaletteLeaf then walks from node 0 to a leaf. The array belongs to the caller, who
 * returns it through FreeInversePalette.
 */
#include "imaging/pixels/InversePalette.h"

#include "framework/core/base/Memory.h"
#include "imaging/pixels/ColorHistogram.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kMaxLeaves = 256;
// Larger than any distance between two BGRA colours, so the first entry wins.
constexpr uint32_t kFarthest = 260100;

uint32_t Byte(uint32_t bgra, uint32_t shift) { return (bgra >> shift) & 0xFF; }

// Distance is the sum of the four channel differences, at most 4 x 255 = 1020. Only a smaller
// distance replaces the best, so of two equal entries the lower index wins.
uint32_t NearestEntry(const uint32_t* palette, uint32_t count, const InversePaletteNode& leaf) {
  uint32_t best = kFarthest;
  uint32_t index = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t e = palette[i];
    const uint32_t distance = std::abs(static_cast<int32_t>(Byte(e, 16)) - static_cast<int32_t>(leaf.meanRed)) +
                              std::abs(static_cast<int32_t>(Byte(e, 8)) - static_cast<int32_t>(leaf.meanGreen)) +
                              std::abs(static_cast<int32_t>(Byte(e, 0)) - static_cast<int32_t>(leaf.meanBlue)) +
                              std::abs(static_cast<int32_t>(Byte(e, 24)) - static_cast<int32_t>(leaf.meanAlpha));
    if (distance < best) {
      best = distance;
      index = i;
    }
  }
  return index;
}

}  // namespace

Status BuildInversePalette(const uint32_t* palette, uint32_t count, InversePaletteNode** nodes) {
  *nodes = nullptr;
  if (palette == nullptr || count == 0) return kStatusFailed;
  if (count > kMaxLeaves) count = kMaxLeaves;
  ColorHistogram histogram;
  Status status = histogram.Init(6, 6, 6, 1);
  if (status != kStatusOk) return status;
  // The palette is fed in twice: Add supplies the colours Split divides, and Accumulate then runs
  // over the finished split to give the leaves their sums.
  for (uint32_t i = 0; i < count; ++i) histogram.Add(palette[i]);
  status = histogram.Split(count);
  if (status != kStatusOk) return status;
  for (uint32_t i = 0; i < count; ++i) histogram.Accumulate(palette[i]);
  // The boxes are still read below, so Release must leave them intact.
  histogram.Release();

  auto* tree = static_cast<InversePaletteNode*>(MemAlloc(kInversePaletteNodes * sizeof(InversePaletteNode)));
  if (tree == nullptr) return kStatusFailed;
  std::memset(tree, 0, kInversePaletteNodes * sizeof(InversePaletteNode));
  for (uint32_t i = 0; i < histogram.NodeCount(); ++i) {
    const ColorBox& box = histogram.Box(i);
    InversePaletteNode& node = tree[i];
    node.firstChild = box.firstChild;
    node.secondChild = box.secondChild;
    // A node without a first child is a leaf. Inner nodes take only a channel and a threshold, and
    // their means and index stay zero.
    if (box.firstChild != kNoChild) {
      node.channel = box.words[0];
      node.threshold = box.words[1];
      continue;
    }
    node.meanRed = ColorHistogram::LeafMean(box, 0);
    node.meanGreen = ColorHistogram::LeafMean(box, 1);
    node.meanBlue = ColorHistogram::LeafMean(box, 2);
    node.meanAlpha = ColorHistogram::LeafMean(box, 3);
    node.colours = ColorHistogram::LeafCount(box);
    // Comes last because NearestEntry reads the means just stored in the node.
    node.index = NearestEntry(palette, count, node);
  }
  *nodes = tree;
  return kStatusOk;
}

void FreeInversePalette(InversePaletteNode* nodes) { MemFree(nodes); }

// Takes one channel per array element, unlike the packed palette words.
const InversePaletteNode& FindInversePaletteLeaf(const InversePaletteNode* nodes, const uint32_t bgra[4]) {
  uint32_t node = 0;
  while (nodes[node].firstChild != kNoChild) {
    const InversePaletteNode& inner = nodes[node];
    // A value equal to the threshold goes to the second child: with threshold 128, 127 goes first
    // and 128 second. The mask keeps the channel index within the four elements.
    const uint32_t next = bgra[inner.channel & 3] < inner.threshold ? inner.firstChild : inner.secondChild;
    // A child number outside the array ends the walk at the current node.
    if (next >= kInversePaletteNodes) break;
    node = next;
  }
  return nodes[node];
}
