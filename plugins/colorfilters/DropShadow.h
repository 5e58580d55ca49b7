// "Drop Shadow": the selection's mask blurred, displaced by the offsets,
// cut away where the selection lies, tinted and committed over the image.
#pragma once

#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"

extern const ColorFilterDescriptor kDropShadowDescriptor;

// Weight i of the 2l + 1 taps; the centre lies half a tap right of tap l.
uint8_t ShadowWeight(int64_t tap, int64_t halfWidth);

class BMPShadowCF final : public ColorFilter<7> {
 public:
  explicit BMPShadowCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};
