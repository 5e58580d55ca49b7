/*
 * Sharpens a block by running a 3x3 kernel, built afresh from the stored strength, over source
 * pixels. Apply asks for the block's area grown by one pixel, because the kernel reads the edge
 * neighbours of border pixels too.
 */
#include "plugins/colorfilters/Sharpen.h"

#include <cmath>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/NeighbourRead.h"
#include "plugins/colorfilters/SourceRead.h"
#include "plugins/colorfilters/SliderPage.h"
#include "plugins/colorfilters/ParamRead.h"

const ColorFilterDescriptor kSharpenDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryEffect, 78, 118, 151, 1);

// The weights add up to e and the scale is 1 / e, so flat areas keep their value. Strength 1 gives
// e = 5.41, a mild effect; strength 100 gives about 0.01, so differences from the neighbours are
// multiplied by about 100.
Convolution3x3 SharpenKernel(int32_t strength) {
  const float e = static_cast<float>(static_cast<double>(6.01f) - std::sqrt(static_cast<double>(strength)) * 0.6f);
  Convolution3x3 convolution;
  convolution.kernel = {0.0f, -1.0f, 0.0f, -1.0f, e + 4.0f, -1.0f, 0.0f, -1.0f, 0.0f};
  convolution.scale = 1.0f / e;
  return convolution;
}

BMPSharpenCF::BMPSharpenCF(IUnknown* outer) : ColorFilter(outer, kSharpenDescriptor) {}

namespace {

const SliderSpec kSharpenSliders[] = {
    {1058, 1059, 50, 1, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 0, false, 1.0, 1.0, 1, 100},
};
const SliderPageSpec kSharpenPage = {kSharpenSliders, 1, nullptr, 0, true};

}  // namespace

PluginPage* BMPSharpenCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kSharpenPage); }

HRESULT BMPSharpenCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  const Convolution3x3 convolution = SharpenKernel(ParamInt(values_[0]));
  return FilterFromSource(surface, block, GrownRect(block->area, 1), kMergeColorOnly, [&](const uint16_t* source) {
    convolution.Apply(BlockPixels(block), RectWidth(block->area), RectHeight(block->area), source);
  });
}
