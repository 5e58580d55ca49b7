// Builds GIF files block by block for tests, with image data coded as plain
// literals (a clear code before the code width would grow), so every field
// can be set or damaged at will.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct GifBuilderControl {
  uint8_t disposal = 0;
  bool transparent = false;
  uint8_t transparentIndex = 0;
  uint16_t delay = 0;
};

struct GifBuilderImage {
  std::optional<GifBuilderControl> control;
  uint16_t left = 0;
  uint16_t top = 0;
  uint16_t width = 1;
  uint16_t height = 1;
  // RGB triplets as 0xRRGGBB; a power of two from 2 to 256 entries, or none.
  std::vector<uint32_t> localTable;
  bool interlaced = false;
  uint8_t codeSize = 8;
  // In file order (interlaced images take them in pass order).
  std::vector<uint8_t> indices;
  // Coded sub-blocks with their terminator, written instead of literals when given.
  std::vector<uint8_t> data;
};

struct GifBuilder {
  uint16_t width = 1;
  uint16_t height = 1;
  uint8_t background = 0;
  std::vector<uint32_t> globalTable;
  // Repeats for the looping block, none without one.
  std::optional<uint16_t> loopCount;
  std::vector<GifBuilderImage> images;

  std::vector<uint8_t> Bytes() const;
};

// Literal codes of code size `codeSize` packed into sub-blocks, with their terminator.
std::vector<uint8_t> GifLiteralData(const std::vector<uint8_t>& indices, uint8_t codeSize);
