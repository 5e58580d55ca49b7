// "Brightness/Contrast": one straight-line curve for every colour channel,
// held as a table that is rebuilt only when a value changes.
#pragma once

#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"

extern const ColorFilterDescriptor kBrightnessContrastDescriptor;

// The curve of brightness b and contrast c into 65536 entries.
void BuildBrightnessContrastTable(uint16_t* table, int32_t b, int32_t c);
// Maps channels 0-2 of every covered pixel through one table (or one a
// channel: blue, green, red); coverage-0 pixels and channel 3 stay.
void MapCoveredChannels(uint16_t* block, const uint16_t* source, int64_t n, const uint16_t* blue,
                        const uint16_t* green, const uint16_t* red);

class BMPBrConCF final : public ColorFilter<2> {
 public:
  explicit BMPBrConCF(IUnknown* outer);
  ~BMPBrConCF() override;
  HRESULT DestroyPage() override;
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;

 private:
  uint16_t* table_ = nullptr;
  int32_t builtBrightness_ = 0;
  int32_t builtContrast_ = 0;
};
