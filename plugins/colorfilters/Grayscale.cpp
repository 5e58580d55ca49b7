#include "plugins/colorfilters/Grayscale.h"

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/SourceRead.h"
#include "plugins/colorfilters/SliderPage.h"

const ColorFilterDescriptor kGrayscaleDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryColorAdjustment, 53, 125, 138, 1);

namespace {

// Cloned for AVX2 and kept internal: a cloned function with outside linkage is
// exported from the server whatever its visibility.
__attribute__((target_clones("avx2", "default"))) void GrayscalePixelsLoop(uint16_t* __restrict block,
                                                                        const uint16_t* __restrict source, int64_t n,
                                                                        uint32_t blend) {
  // Coverage 0 blends to 0, so an uncovered pixel keeps its alpha too.
  for (int64_t p = 0; p < n * 4; p += 4) {
    const uint32_t coverage = block[p + 3];
    const auto mean = static_cast<uint16_t>((uint32_t{source[p]} + source[p + 1] + source[p + 2]) / 3);
    for (int k = 0; k < 3; ++k) block[p + k] = coverage != 0 ? mean : block[p + k];
    block[p + 3] = BlendCoverage(coverage, blend);
  }
}

}  // namespace

void GrayscalePixels(uint16_t* block, const uint16_t* source, int64_t n, uint32_t blend) {
  GrayscalePixelsLoop(block, source, n, blend);
}

void GrayscalePixelsPlain(uint16_t* block, const uint16_t* source, int64_t n, uint32_t blend) {
  for (int64_t p = 0; p < n; ++p, block += 4, source += 4) {
    const uint32_t coverage = block[3];
    if (coverage == 0) continue;
    const auto mean = static_cast<uint16_t>((uint32_t{source[0]} + source[1] + source[2]) / 3);
    block[0] = block[1] = block[2] = mean;
    block[3] = BlendCoverage(coverage, blend);
  }
}

BMPGrayScaleCF::BMPGrayScaleCF(IUnknown* outer) : ColorFilter(outer, kGrayscaleDescriptor) {}

namespace {

const SliderSpec kGrayScaleSliders[] = {
    {1086, 1087, 65535, 0, 65535, 6553, 655, 0.0015259021896696422, 0.0, 0x2020001, 0, 0, false, 1.0, 1.0, 0, 65535},
};
const SliderPageSpec kGrayScalePage = {kGrayScaleSliders, 1, nullptr, 0, true};

}  // namespace

PluginPage* BMPGrayScaleCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kGrayScalePage); }

HRESULT BMPGrayScaleCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  const auto blend = static_cast<uint32_t>(ParamInt(values_[0]));
  return FilterFromSource(surface, block, block->area, kMergeColorOnly, [&](const uint16_t* source) {
    GrayscalePixels(BlockPixels(block), source, BlockPixelCount(block), blend);
  });
}
