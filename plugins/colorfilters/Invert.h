// "Invert Colors": the channels inverted, weighted by the coverage; the
// alpha too unless Preserve Transparency keeps the cell's.
#pragma once

#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"

extern const ColorFilterDescriptor kInvertDescriptor;

void InvertPixels(uint16_t* block, const uint16_t* source, int64_t n, bool preserveAlpha);
// The plain definition InvertPixels keeps to.
void InvertPixelsPlain(uint16_t* block, const uint16_t* source, int64_t n, bool preserveAlpha);

class BMPInvertCF final : public ColorFilter<1> {
 public:
  explicit BMPInvertCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};
