// "Grayscale": the mean of the three channels, weakened through the
// coverage by its Blend value.
#pragma once

#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"

extern const ColorFilterDescriptor kGrayscaleDescriptor;

void GrayscalePixels(uint16_t* block, const uint16_t* source, int64_t n, uint32_t blend);
// The plain definition GrayscalePixels keeps to.
void GrayscalePixelsPlain(uint16_t* block, const uint16_t* source, int64_t n, uint32_t blend);
// The coverage scaled by a blend of 0..65535, as Grayscale and Emboss weaken their effect.
constexpr uint16_t BlendCoverage(uint32_t coverage, uint32_t blend) {
  return static_cast<uint16_t>(((coverage * blend) >> 16) + (coverage >> 15));
}

class BMPGrayScaleCF final : public ColorFilter<1> {
 public:
  explicit BMPGrayScaleCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};
