#include "plugins/colorfilters/Emboss.h"

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/Grayscale.h"
#include "plugins/colorfilters/NeighbourRead.h"
#include "plugins/colorfilters/SourceRead.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SliderPage.h"

const ColorFilterDescriptor kEmbossDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryEffect, 42, 117, 136, 3);

namespace {

constexpr int32_t kMidGrey = 32767;

uint16_t Relief(int32_t difference, float strength) {
  // The truncation comes before the grey is added.
  const double scaled = static_cast<double>(difference) * static_cast<double>(strength);
  return static_cast<uint16_t>(TruncClamped(TruncClamped(scaled, -200000, 200000) + double{kMidGrey}, 0, 65535));
}

}  // namespace

void EmbossPixels(uint16_t* block, int64_t width, int64_t height, const uint16_t* source, float strength,
                  uint32_t blend, bool grayscale) {
  ForEachCoveredWithMargin(block, width, height, source, [&](uint16_t* pixel, const uint16_t* centre, int64_t) {
    const uint16_t* right = centre + 4;
    if (grayscale) {
      const int32_t d = (centre[0] + centre[1] + centre[2]) - (right[0] + right[1] + right[2]);
      pixel[0] = pixel[1] = pixel[2] = Relief(d, strength);
    } else {
      for (int k = 2; k >= 0; --k) pixel[k] = Relief(centre[k] - right[k], strength);
    }
    pixel[3] = BlendCoverage(pixel[3], blend);
  });
}

BMPEmbossCF::BMPEmbossCF(IUnknown* outer) : ColorFilter(outer, kEmbossDescriptor) {}

namespace {

// Strength in thousandths; blend in percent of 65535, rounded back to the
// nearest percent so a stored 32767 reopens as 50.
const SliderSpec kEmbossSliders[] = {
    {1081, 1082, 1000, 100, 10000, 1000, 10, 0.001, 0.0, 0x20001, 2, 0, true, 0.001, 1000.0, 0.1, 10.0},
    {1083, 1084, 100, 0, 100, 100, 1, 1.0, 0.0, 0x2000000, 0, 1, false, 655.35, 100.0 / 65535.0, 0, 65535, true},
};
const CheckSpec kGrayscaleBox[] = {{1080, 2, true}};
const SliderPageSpec kEmbossPage = {kEmbossSliders, 2, kGrayscaleBox, 1, true};

}  // namespace

PluginPage* BMPEmbossCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kEmbossPage); }

HRESULT BMPEmbossCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  const auto strength = static_cast<float>(ParamDouble(values_[0]));
  const auto blend = static_cast<uint32_t>(ParamInt(values_[1]));
  const bool grayscale = ParamInt(values_[2]) != 0;
  return FilterFromSource(surface, block, GrownRect(block->area, 1), kMergeColorOnly, [&](const uint16_t* source) {
    EmbossPixels(BlockPixels(block), RectWidth(block->area), RectHeight(block->area), source, strength, blend,
                 grayscale);
  });
}
