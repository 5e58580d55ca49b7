// "Colorize": re-tints every pixel along a ramp from black through one
// colour to white, mixed with the source by the colour's alpha.
#pragma once

#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"

extern const ColorFilterDescriptor kColorizeDescriptor;

// c in channel order blue, green, red, alpha.
void ColorizePixels(uint16_t* block, const uint16_t* source, int64_t n, const uint16_t c[4]);
// The plain definition ColorizePixels keeps to.
void ColorizePixelsPlain(uint16_t* block, const uint16_t* source, int64_t n, const uint16_t c[4]);

class BMPColorizeCF final : public ColorFilter<4> {
 public:
  explicit BMPColorizeCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};
