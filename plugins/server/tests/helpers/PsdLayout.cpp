/*
 * Finds the parts of a PSD file by hopping from one big-endian length word to the next, and
 * patches or replaces them. ReadPsdLayout supplies the offsets; WithLayerSection cuts at two of
 * them, and the put functions write the byte order that PsdU32 reads. The offsets are used as
 * read, so the bytes must hold a complete file.
 */
#include "plugins/server/tests/helpers/PsdLayout.h"

uint32_t PsdU32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

void PsdPut16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<uint8_t>(value);
}

void PsdPut32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  PsdPut16(bytes, at, value >> 16);
  PsdPut16(bytes, at + 2, value);
}

PsdLayout ReadPsdLayout(const std::vector<uint8_t>& b) {
  PsdLayout layout;
  // The PSD header has a fixed 26 bytes.
  layout.colourData = 26;
  layout.resources = layout.colourData + 4 + PsdU32(b, layout.colourData);
  layout.layerSection = layout.resources + 4 + PsdU32(b, layout.resources);
  const uint32_t sectionLength = PsdU32(b, layout.layerSection);
  layout.merged = layout.layerSection + 4 + sectionLength;
  // Without layers, layerCount stays 0 and both lists stay empty, but merged is already set.
  if (sectionLength == 0 || PsdU32(b, layout.layerSection + 4) == 0) return layout;
  layout.layerCount = layout.layerSection + 8;
  // The sign is only a flag about merged alpha: 0xFFFE is -2, so two layers.
  const auto stored = static_cast<int16_t>(b[layout.layerCount] << 8 | b[layout.layerCount + 1]);
  const int count = stored < 0 ? -stored : stored;
  size_t at = layout.layerCount + 2;
  std::vector<uint32_t> lengths;
  for (int n = 0; n < count; ++n) {
    layout.records.push_back(at);
    const uint32_t channels = uint32_t{b[at + 16]} << 8 | b[at + 17];
    // Lengths are collected first because the pixel data of every layer follows the last record.
    for (uint32_t c = 0; c < channels; ++c) lengths.push_back(PsdU32(b, at + 18 + c * 6 + 2));
    at += 18 + channels * 6 + 12;
    at += 4 + PsdU32(b, at);
  }
  for (uint32_t length : lengths) {
    layout.channelData.push_back(at);
    at += length;
  }
  return layout;
}

std::vector<uint8_t> WithLayerSection(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& section) {
  const PsdLayout layout = ReadPsdLayout(bytes);
  std::vector<uint8_t> out(bytes.begin(), bytes.begin() + static_cast<long>(layout.layerSection));
  out.insert(out.end(), section.begin(), section.end());
  out.insert(out.end(), bytes.begin() + static_cast<long>(layout.merged), bytes.end());
  return out;
}
