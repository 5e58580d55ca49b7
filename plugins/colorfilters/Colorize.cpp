#include "plugins/colorfilters/Colorize.h"

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ColorizePage.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SourceRead.h"

const ColorFilterDescriptor kColorizeDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryColorAdjustment, 81, 121, 150, 4);

void ColorizePixels(uint16_t* block, const uint16_t* source, int64_t n, const uint16_t c[4]) {
  const uint32_t a = c[3];
  for (int64_t p = 0; p < n; ++p, block += 4, source += 4) {
    if (a == 0) {
      for (int k = 0; k < 4; ++k) block[k] = source[k];
      continue;
    }
    const uint32_t lightness = 2 * (uint32_t{source[0]} + source[1] + source[2]) / 3;
    for (int k = 2; k >= 0; --k) {
      const uint32_t tint = lightness <= kChannelMax
                                ? Div65535(c[k] * lightness)
                                : kChannelMax - Div65535((kChannelMax - c[k]) * (131071 - lightness));
      block[k] = static_cast<uint16_t>(Div65535(tint * a + source[k] * (kChannelMax - a)));
    }
  }
}

BMPColorizeCF::BMPColorizeCF(IUnknown* outer) : ColorFilter(outer, kColorizeDescriptor) {}

PluginPage* BMPColorizeCF::MakePage(IHostUI* site) { return MakeColorizePage(site); }

HRESULT BMPColorizeCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  const uint16_t c[4] = {ParamChannel(values_[2]), ParamChannel(values_[1]), ParamChannel(values_[0]),
                         ParamChannel(values_[3])};
  return FilterFromSource(surface, block, block->area, kMergeColorOnly, [&](const uint16_t* source) {
    ColorizePixels(BlockPixels(block), source, BlockPixelCount(block), c);
  });
}
