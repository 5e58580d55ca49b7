// The current colours' host for the tests: the colour commands are written
// down with the last colour, nothing else happens.
#pragma once

#include <vector>

#include "imaging/document/CurrentColors.h"

class RecordingColorsHost : public CurrentColorsHost {
 public:
  void ExecuteColorCommand(uint32_t command, const ColorValue& color) override {
    commands.push_back(command);
    last = color;
  }
  void SelectSolidFilter(uint32_t) override {}
  DocData* ActiveContent() override { return nullptr; }
  void UpdateColorWells() override {}
  void SaveColors(const ColorValue&, const ColorValue&, uint32_t) override {}

  std::vector<uint32_t> commands;
  ColorValue last;
};

// 0xAARRGGBB at 8 bits.
inline uint32_t PackedColor(const ColorValue& color) {
  ColorValue bytes;
  color.To32(bytes, ColorType::Rgba8);
  return bytes.Channels32();
}
