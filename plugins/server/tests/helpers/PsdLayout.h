// Where the parts of a PSD file lie, found by the tests' own small reader so
// that they can cut, patch and rebuild files that ImageMagick wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PsdLayout {
  size_t colourData = 0;     // its length word
  size_t resources = 0;      // its length word
  size_t layerSection = 0;   // its length word
  size_t layerCount = 0;     // the i16 count, 0 without layers
  std::vector<size_t> records;       // each layer record's rectangle
  std::vector<size_t> channelData;   // each channel's compression code, in file order
  size_t merged = 0;         // the merged image's compression code
};

uint32_t PsdU32(const std::vector<uint8_t>& bytes, size_t at);
void PsdPut16(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
void PsdPut32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
PsdLayout ReadPsdLayout(const std::vector<uint8_t>& bytes);
// The same file with its layer section replaced by `section` (its length
// word included): {0,0,0,0} for none, {0,0,0,4,0,0,0,0} for an empty layer info.
std::vector<uint8_t> WithLayerSection(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& section);
