// "Sharpen": each colour channel plus (4 x centre - the four edge
// neighbours) / e, where e falls with the strength.
#pragma once

#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"
#include "plugins/colorfilters/Convolution3x3.h"

extern const ColorFilterDescriptor kSharpenDescriptor;

Convolution3x3 SharpenKernel(int32_t strength);

class BMPSharpenCF final : public ColorFilter<1> {
 public:
  explicit BMPSharpenCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};
