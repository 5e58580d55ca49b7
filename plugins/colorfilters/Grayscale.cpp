#include "plugins/colorfilters/Grayscale.h"

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/SourceRead.h"

const ColorFilterDescriptor kGrayscaleDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryColorAdjustment, 53, 125, 138, 1);

void GrayscalePixels(uint16_t* block, const uint16_t* source, int64_t n, uint32_t blend) {
  for (int64_t p = 0; p < n; ++p, block += 4, source += 4) {
    const uint32_t coverage = block[3];
    if (coverage == 0) continue;
    const auto mean = static_cast<uint16_t>((uint32_t{source[0]} + source[1] + source[2]) / 3);
    block[0] = block[1] = block[2] = mean;
    block[3] = BlendCoverage(coverage, blend);
  }
}

BMPGrayScaleCF::BMPGrayScaleCF(IUnknown* outer) : ColorFilter(outer, kGrayscaleDescriptor) {}

PluginPage* BMPGrayScaleCF::MakePage(IHostUI*) { return nullptr; }

HRESULT BMPGrayScaleCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  const auto blend = static_cast<uint32_t>(ParamInt(values_[0]));
  return FilterFromSource(surface, block, block->area, kMergeColorOnly, [&](const uint16_t* source) {
    GrayscalePixels(BlockPixels(block), source, BlockPixelCount(block), blend);
  });
}
