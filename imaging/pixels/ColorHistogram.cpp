/*
 * Builds an adaptive palette in two passes over the colours. After Init, the first pass marks each
 * colour's cell with Add, and Split then cuts the marked region into a binary tree of boxes. The
 * second pass sends colours down that tree with Accumulate, and GetPalette averages each leaf.
 * Split reads the bit set and zeroes the sums, so Add must come before it and Accumulate after it.
 */
#include "imaging/pixels/ColorHistogram.h"

#include "framework/core/base/Memory.h"

#include <cstring>

namespace {

// Channels in cut order; kByteOf is each one's byte in a BGRA pixel.
enum Channel : uint32_t { kRed = 0, kGreen = 1, kBlue = 2, kAlpha = 3 };
constexpr uint32_t kByteOf[4] = {2, 1, 0, 3};
constexpr uint32_t kSumWord = 2;    // words[2..5]: sums red, green, blue, alpha
constexpr uint32_t kCountWord = 6;  // words[6]: colours in the leaf

uint32_t ChannelByte(uint32_t bgra, uint32_t channel) { return (bgra >> (8 * kByteOf[channel])) & 0xFF; }

bool IsLeaf(const ColorBox& box) { return box.firstChild == 0xFFFFFFFFu; }

}  // namespace

ColorHistogram::~ColorHistogram() { Release(); }

// Only the bits go; the tree nodes stay as they are, but GetPalette refuses once the bit set is
// gone.
void ColorHistogram::Release() {
  MemFree(bitSet_);
  bitSet_ = nullptr;
  bitSetBytes_ = 0;
}

Status ColorHistogram::Init(uint32_t redBits, uint32_t greenBits, uint32_t blueBits, uint32_t alphaBits) {
  Release();
  const uint32_t bits[4] = {redBits, greenBits, blueBits, alphaBits};
  for (uint32_t c = 0; c < 4; ++c) {
    if (bits[c] > 8 || (bits[c] == 0 && c != kAlpha)) return kStatusFailed;
    bits_[c] = bits[c];
    dropShift_[c] = 8 - bits[c];
  }
  // Channels are packed with red highest and alpha lowest. With 5, 6, 5 and 0 bits the shifts are
  // 11, 5, 0 and 0, and the 65536 cells take 8192 bytes.
  cellShift_[kRed] = greenBits + blueBits + alphaBits;
  cellShift_[kGreen] = blueBits + alphaBits;
  cellShift_[kBlue] = alphaBits;
  cellShift_[kAlpha] = 0;
  const uint32_t cellBits = redBits + greenBits + blueBits + alphaBits;
  bitSetBytes_ = cellBits >= 3 ? size_t{1} << (cellBits - 3) : 1;
  bitSet_ = static_cast<uint8_t*>(MemAlloc(bitSetBytes_));
  if (bitSet_ == nullptr) {
    bitSetBytes_ = 0;
    return kStatusFailed;
  }
  std::memset(bitSet_, 0, bitSetBytes_);
  std::memset(boxes_, 0, sizeof boxes_);
  nodeCount_ = 0;
  return kStatusOk;
}

// Keeps the top bits of each channel. With 5, 6, 5, 0 bits, red 255, green 128, blue 0 gives (31
// << 11) + (32 << 5) + 0 = 64512.
uint32_t ColorHistogram::Cell(uint32_t bgra) const {
  uint32_t cell = 0;
  for (uint32_t c = 0; c < 4; ++c) {
    if (bits_[c] != 0) cell += (ChannelByte(bgra, c) >> dropShift_[c]) << cellShift_[c];
  }
  return cell;
}

bool ColorHistogram::IsSet(uint32_t cell) const {
  return bitSet_ != nullptr && (cell >> 3) < bitSetBytes_ && ((bitSet_[cell >> 3] >> (cell & 7)) & 1) != 0;
}

void ColorHistogram::Add(uint32_t bgra) {
  if (bitSet_ == nullptr) return;
  const uint32_t cell = Cell(bgra);
  bitSet_[cell >> 3] = static_cast<uint8_t>(bitSet_[cell >> 3] | (1u << (cell & 7)));
}

// Looks for a marked cell in the one-cell-thick slice of the box where the channel equals value.
// The cost grows with the product of the other three ranges.
bool ColorHistogram::FaceHasBit(const ColorBox& box, uint32_t channel, uint32_t value) const {
  uint32_t lo[4];
  uint32_t hi[4];
  for (uint32_t c = 0; c < 4; ++c) {
    lo[c] = c == channel ? value : Min(box, c);
    hi[c] = c == channel ? value : Max(box, c);
  }
  for (uint32_t r = lo[kRed]; r <= hi[kRed]; ++r) {
    for (uint32_t g = lo[kGreen]; g <= hi[kGreen]; ++g) {
      for (uint32_t b = lo[kBlue]; b <= hi[kBlue]; ++b) {
        for (uint32_t a = lo[kAlpha]; a <= hi[kAlpha]; ++a) {
          const uint32_t cell = (r << cellShift_[kRed]) + (g << cellShift_[kGreen]) + (b << cellShift_[kBlue]) + a;
          if (IsSet(cell)) return true;
        }
      }
    }
  }
  return false;
}

// Pulls each side inwards until its outermost slice holds a marked cell. Later channels scan the
// ranges already tightened by earlier ones. A box without marked cells ends as a single cell,
// because lo and hi stop when they meet.
void ColorHistogram::Shrink(ColorBox& box) const {
  constexpr uint32_t kOrder[4] = {kRed, kAlpha, kBlue, kGreen};
  for (uint32_t channel : kOrder) {
    uint32_t& lo = box.words[2 * channel];
    uint32_t& hi = box.words[2 * channel + 1];
    while (lo < hi && !FaceHasBit(box, channel, lo)) ++lo;
    while (hi > lo && !FaceHasBit(box, channel, hi)) --hi;
  }
}

Status ColorHistogram::Split(uint32_t count) {
  if (bitSet_ == nullptr || count < 1) return kStatusFailed;
  ColorBox& whole = boxes_[0];
  whole.firstChild = whole.secondChild = 0xFFFFFFFFu;
  for (uint32_t c = 0; c < 4; ++c) {
    whole.words[2 * c] = 0;
    whole.words[2 * c + 1] = (1u << bits_[c]) - 1;
  }
  Shrink(whole);
  nodeCount_ = 1;
  uint32_t leaves = 1;
  // Each cut turns one leaf into two and adds two nodes, so n leaves take 2n - 1 nodes and the 512
  // slots allow at most 256 leaves.
  while (leaves < count && nodeCount_ + 2 <= kMaxBoxes) {
    uint32_t bestWeight = 0;
    uint32_t bestBox = 0;
    uint32_t bestChannel = 0;
    for (uint32_t i = 0; i < nodeCount_; ++i) {
      if (!IsLeaf(boxes_[i])) continue;
      for (uint32_t c = 0; c < 4; ++c) {
        // The shift puts ranges of different precision on the 8-bit scale: a full 5-bit range
        // weighs 31 << 3 = 248, a full 6-bit one 63 << 2 = 252. The strict comparison below leaves
        // ties to the earlier node, then the earlier channel.
        const uint32_t weight = (Max(boxes_[i], c) - Min(boxes_[i], c)) << dropShift_[c];
        if (weight > bestWeight) {
          bestWeight = weight;
          bestBox = i;
          bestChannel = c;
        }
      }
    }
    // Every leaf is down to a single cell, so the palette comes out smaller than count.
    if (bestWeight < 1) break;
    ColorBox& parent = boxes_[bestBox];
    const uint32_t first = nodeCount_;
    const uint32_t second = nodeCount_ + 1;
    // Copy before the parent is changed: the children inherit its ranges and its leaf marks, and
    // words[0] and words[1], overwritten below, still hold the red range. As the parent was
    // shrunk, both of its end slices hold marked cells, so neither half is empty.
    boxes_[first] = parent;
    boxes_[second] = parent;
    const uint32_t lo = Min(parent, bestChannel);
    const uint32_t mid = lo + (Max(parent, bestChannel) - lo) / 2;
    boxes_[first].words[2 * bestChannel + 1] = mid;
    boxes_[second].words[2 * bestChannel] = mid + 1;
    parent.firstChild = first;
    parent.secondChild = second;
    parent.words[0] = kByteOf[bestChannel];
    // The first value of the upper half on the 8-bit scale. A 5-bit range 0 to 31 has mid 15 and
    // threshold 16 << 3 = 128, so byte 127 goes to the first child and 128 to the second.
    parent.words[1] = (mid + 1) << dropShift_[bestChannel];
    Shrink(boxes_[first]);
    Shrink(boxes_[second]);
    nodeCount_ += 2;
    ++leaves;
  }
  // The box ranges are no longer needed, and their words become the sums and count. Words 0 and 1
  // are left alone because inner nodes keep their split there.
  for (uint32_t i = 0; i < nodeCount_; ++i) {
    std::memset(&boxes_[i].words[kSumWord], 0, (kCountWord - kSumWord + 1) * sizeof(uint32_t));
  }
  return kStatusOk;
}

// Compares whole bytes with the thresholds, so a colour never passed to Add still reaches a leaf.
uint32_t ColorHistogram::FindLeaf(uint32_t bgra) const {
  uint32_t node = 0;
  while (node < nodeCount_ && !IsLeaf(boxes_[node])) {
    const ColorBox& box = boxes_[node];
    const uint32_t value = (bgra >> (8 * box.words[0])) & 0xFF;
    node = value < box.words[1] ? box.firstChild : box.secondChild;
  }
  return node;
}

void ColorHistogram::Accumulate(uint32_t bgra) {
  if (nodeCount_ == 0) return;
  ColorBox& leaf = boxes_[FindLeaf(bgra)];
  for (uint32_t c = 0; c < 4; ++c) leaf.words[kSumWord + c] += ChannelByte(bgra, c);
  ++leaf.words[kCountWord];
}

uint32_t ColorHistogram::LeafCount(const ColorBox& leaf) { return leaf.words[kCountWord]; }

uint32_t ColorHistogram::LeafMean(const ColorBox& leaf, uint32_t channel) {
  const uint32_t n = leaf.words[kCountWord] != 0 ? leaf.words[kCountWord] : 1;
  // Adding n / 2 rounds to nearest: a sum of 5 over 2 colours gives (5 + 1) / 2 = 3.
  return ((leaf.words[kSumWord + channel] + n / 2) / n) & 0xFF;
}

Status ColorHistogram::GetPalette(uint32_t* entries, uint32_t maxCount, uint32_t* count) const {
  if (bitSet_ == nullptr || maxCount < 1) return kStatusFailed;
  uint32_t written = 0;
  for (uint32_t i = 0; i < nodeCount_ && written < maxCount; ++i) {
    const ColorBox& box = boxes_[i];
    // Inner nodes are skipped, so a palette index is not a node index. A leaf that accumulated
    // nothing yields an entry of 0.
    if (!IsLeaf(box)) continue;
    uint32_t entry = 0;
    for (uint32_t c = 0; c < 4; ++c) entry |= LeafMean(box, c) << (8 * kByteOf[c]);
    entries[written++] = entry;
  }
  *count = written;
  return kStatusOk;
}
