// "Emboss": mid-grey plus the scaled difference between each pixel and its
// right-hand neighbour, per channel or from the sum of the three.
#pragma once

#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"

extern const ColorFilterDescriptor kEmbossDescriptor;

// source holds rows of (width + 2) pixels from one above and left of the block.
void EmbossPixels(uint16_t* block, int64_t width, int64_t height, const uint16_t* source, float strength,
                  uint32_t blend, bool grayscale);
// The plain definition EmbossPixels keeps to, pixel by pixel.
void EmbossPixelsPlain(uint16_t* block, int64_t width, int64_t height, const uint16_t* source, float strength,
                       uint32_t blend, bool grayscale);

class BMPEmbossCF final : public ColorFilter<3> {
 public:
  explicit BMPEmbossCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};
