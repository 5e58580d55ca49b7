// "Dilate" and "Erode": every covered pixel takes, channel by channel, the
// largest or the smallest of itself and its four edge neighbours.
#pragma once

#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"

extern const ColorFilterDescriptor kDilateDescriptor;
extern const ColorFilterDescriptor kErodeDescriptor;

enum class MorphologyOp { kDilate, kErode };

// source holds rows of (width + 2) pixels from one above and left of the block.
void MorphologyPixels(uint16_t* block, int64_t width, int64_t height, const uint16_t* source, MorphologyOp op);
// The plain definition MorphologyPixels keeps to.
void MorphologyPixelsPlain(uint16_t* block, int64_t width, int64_t height, const uint16_t* source,
                           MorphologyOp op);

template <MorphologyOp Op>
class MorphologyFilter : public ColorFilter<0> {
 public:
  MorphologyFilter(IUnknown* outer, const ColorFilterDescriptor& descriptor) : ColorFilter(outer, descriptor) {}
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};

class BMPDilateCF final : public MorphologyFilter<MorphologyOp::kDilate> {
 public:
  explicit BMPDilateCF(IUnknown* outer) : MorphologyFilter(outer, kDilateDescriptor) {}
};

class BMPErodeCF final : public MorphologyFilter<MorphologyOp::kErode> {
 public:
  explicit BMPErodeCF(IUnknown* outer) : MorphologyFilter(outer, kErodeDescriptor) {}
};
