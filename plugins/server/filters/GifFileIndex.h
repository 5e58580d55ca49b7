// What a GIF file holds, found by one pass over its blocks: the screen, the
// colour tables as places in the file, and one record per image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

// One image; in memory only. The local table stays in the file's bytes.
struct GifImageRecord {
  bool hasControl;
  uint8_t controlPacked;
  uint16_t delay;
  uint8_t transparentIndex;
  uint16_t left;
  uint16_t top;
  uint16_t width;
  uint16_t height;
  uint8_t imagePacked;
  uint32_t localEntries;
  size_t localOffset;
  // The code-size byte.
  size_t dataOffset;

  // Images without a control block stay under later frames, as viewers draw them.
  uint32_t Disposal() const { return hasControl ? (controlPacked >> 2) & 7 : 0; }
  bool Transparent() const { return hasControl && (controlPacked & 1) != 0; }
  bool Interlaced() const { return (imagePacked & 0x40) != 0; }
  bool HasLocalTable() const { return (imagePacked & 0x80) != 0; }
};

struct GifFileIndex {
  uint32_t version = 0;
  uint16_t screenWidth = 0;
  uint16_t screenHeight = 0;
  uint8_t background = 0;
  uint32_t globalEntries = 0;
  size_t globalOffset = 0;
  bool hasLoop = false;
  // Plays: 1 without a looping block, 0 for ever.
  uint32_t plays = 1;
  std::vector<GifImageRecord> images;
};

constexpr uint32_t kGifMaxPlays = 65535;

// E_FAIL for anything that is not a whole GIF file.
HRESULT IndexGif(const std::vector<uint8_t>& bytes, GifFileIndex& index);
