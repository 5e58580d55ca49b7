/*
 * Overwrites the colour of covered pixels with generator samples and scales their coverage by the
 * strength. Apply takes both settings from values_, lets PaintNoise change the block in place and
 * then commits it to the surface. The slider and check box tables describe the page that edits the
 * same two values.
 */
#include "plugins/colorfilters/RandomNoise.h"

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/CrtRandom.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SourceRead.h"
#include "plugins/colorfilters/SliderPage.h"

const ColorFilterDescriptor kRandomNoiseDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryRender, 103, 135, 163, 2);

// A draw of 32767 becomes 65535, and the product on the way, 2147385345, still fits a signed
// 32-bit integer.
uint16_t NoiseSample() { return static_cast<uint16_t>(CrtRand() * 65535 / 32767); }

void PaintNoise(uint16_t* block, int64_t n, int32_t strength, bool monochrome) {
  // 32-bit as defined; a stored strength far out of range wraps instead of overflowing.
  const auto f = static_cast<uint32_t>(static_cast<int32_t>(int64_t{strength} * 65535 / 100));
  for (int64_t p = 0; p < n; ++p, block += 4) {
    const uint32_t coverage = block[3];
    // An uncovered pixel draws no samples, so the coverage decides how far the generator advances.
    if (coverage == 0) continue;
    if (monochrome) {
      block[0] = block[1] = block[2] = NoiseSample();
    } else {
      block[2] = NoiseSample();
      block[1] = NoiseSample();
      block[0] = NoiseSample();
    }
    // Strength 50 gives f = 32767, so full coverage 65535 becomes 32767; strength 100 gives f =
    // 65535 and leaves coverage unchanged.
    block[3] = static_cast<uint16_t>(Div65535(coverage * f));
  }
}

BMPNoiseCF::BMPNoiseCF(IUnknown* outer) : ColorFilter(outer, kRandomNoiseDescriptor) {}

namespace {

const SliderSpec kNoiseSliders[] = {
    {1133, 1134, 50, 1, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 0, false, 1.0, 1.0, 1, 100},
};
const CheckSpec kNoiseChecks[] = {{1187, 1, false}};
const SliderPageSpec kNoisePage = {kNoiseSliders, 1, kNoiseChecks, 1, true};

}  // namespace

PluginPage* BMPNoiseCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kNoisePage); }

HRESULT BMPNoiseCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  PaintNoise(BlockPixels(block), BlockPixelCount(block), ParamInt(values_[0]), ParamInt(values_[1]) == 1);
  surface->CommitBlock(block, block->mergeCode);
  return S_OK;
}
