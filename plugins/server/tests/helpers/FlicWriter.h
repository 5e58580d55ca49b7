// The tests' own FLI/FLC writer: no tool here writes the format. Pictures are
// top-down 8-bit indices; each encoder makes one sub-chunk of a kind.
#pragma once

#include <cstdint>
#include <vector>

using FlicIndices = std::vector<uint8_t>;

struct FlicChunk {
  uint16_t type;
  std::vector<uint8_t> data;
};

struct FlicTestFrame {
  std::vector<FlicChunk> chunks;
  uint16_t delayMs = 0;
};

struct FlicPaletteRun {
  uint8_t skip;
  std::vector<uint8_t> rgb;  // 3 bytes an entry
};

FlicChunk FlicPalette(bool sixtyFour, const std::vector<FlicPaletteRun>& runs);
FlicChunk FlicBlack();
FlicChunk FlicCopy(const FlicIndices& picture);
FlicChunk FlicByteRun(const FlicIndices& picture, uint32_t width);
// The lines from the first to the last changed one, one packet a changed span.
FlicChunk FlicByteDelta(const FlicIndices& before, const FlicIndices& after, uint32_t width);
// Changed lines only, unchanged ones skipped by skip words; even widths.
FlicChunk FlicWordDelta(const FlicIndices& before, const FlicIndices& after, uint32_t width);

// frames after `count` are written but not counted (a ring frame); a prefix
// chunk comes before the first frame when asked.
std::vector<uint8_t> WriteFlic(bool flc, uint16_t width, uint16_t height, uint32_t speed,
                               const std::vector<FlicTestFrame>& frames, uint16_t count, bool prefix);
