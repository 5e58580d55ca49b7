// "Solid Color": the tool set's plain outline and fill filter. It paints the
// host's outline or fill colour into the covered pixels.
#pragma once

#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"

extern const ColorFilterDescriptor kSolidColorDescriptor;

// Composites the translucent colour c (alpha above 0) over n source pixels
// into the block, scaling the block's coverage by the colour's opacity.
void BlendSolidColor(uint16_t* block, const uint16_t* source, const uint16_t c[4], int64_t n);
// Opaque colour: channels 0-2 take it, the coverage stays.
void PaintOpaque(uint16_t* block, const uint16_t c[4], int64_t n);
// Fill colour of any alpha: covered pixels take it, their coverage scaled by its alpha.
void PaintCovered(uint16_t* block, const uint16_t c[4], int64_t n);

class BMPDrawCF final : public ColorFilter<0> {
 public:
  explicit BMPDrawCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};
