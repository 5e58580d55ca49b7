// Decodes one FLIC frame chunk on top of the previous picture and palette:
// the palette, black, copy, byte-run, byte-delta and word-delta chunks.
#pragma once

#include <cstdint>
#include <vector>

#include "plugins/server/filters/FlicFileIndex.h"

struct FlicPicture {
  uint8_t* pixels;  // stride x height bytes, bottom row first
  uint32_t stride;
  uint32_t width;
  uint32_t height;
  uint32_t* palette;  // 256 entries of blue, green, red, 255
};

// false when a sub-chunk's size is below its header or runs past its frame,
// or its data ends before its packets do.
bool DecodeFlicFrame(const std::vector<uint8_t>& bytes, const FlicFrameRecord& frame, const FlicPicture& picture);
