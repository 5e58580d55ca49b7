// "Random Noise": random colours or greys in the covered pixels, their
// coverage scaled by the strength; the image is not read.
#pragma once

#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"

extern const ColorFilterDescriptor kRandomNoiseDescriptor;

// One sample 0..65535 from the thread's generator.
uint16_t NoiseSample();
void PaintNoise(uint16_t* block, int64_t n, int32_t strength, bool monochrome);

class BMPNoiseCF final : public ColorFilter<2> {
 public:
  explicit BMPNoiseCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};
