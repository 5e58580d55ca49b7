// What a FLI or FLC file holds, found at Open: the picture size, the delays
// and the place of every frame chunk, each checked to lie inside the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

struct FlicFrameRecord {
  // The frame chunk's header; its sub-chunks end at `end`.
  size_t offset;
  size_t end;
  uint16_t subChunks;
  int64_t delayNs;
};

struct FlicFileIndex {
  uint32_t width = 0;
  uint32_t height = 0;
  int64_t defaultDelayNs = 0;
  std::vector<FlicFrameRecord> frames;
};

// E_FAIL for a foreign or short file, a chunk whose size is below its header
// or past the end (a last chunk may count one missing padding byte), and
// sides beyond the host's limit.
HRESULT IndexFlic(const std::vector<uint8_t>& bytes, FlicFileIndex& index);

inline uint32_t FlicU16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }
inline uint32_t FlicU32(const uint8_t* p) { return FlicU16(p) | FlicU16(p + 2) << 16; }
