#include "plugins/colorfilters/Colorize.h"

#include <cstring>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ColorizePage.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SourceRead.h"

const ColorFilterDescriptor kColorizeDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryColorAdjustment, 81, 121, 150, 4);

__attribute__((target_clones("avx2", "default"))) void ColorizePixels(uint16_t* __restrict block,
                                                                       const uint16_t* __restrict source, int64_t n,
                                                                       const uint16_t c[4]) {
  const uint32_t a = c[3];
  if (a == 0) {
    std::memcpy(block, source, static_cast<size_t>(n) * 4 * sizeof(uint16_t));
    return;
  }
  const uint32_t c0 = c[0], c1 = c[1], c2 = c[2];
  // Both ends of the ramp are formed and one is taken, so the loop has no
  // branch; the one not taken may wrap and is thrown away.
  auto channel = [a](uint32_t tint, uint32_t lightness, uint32_t s) {
    const uint32_t dark = Div65535Fast(tint * lightness);
    const uint32_t light = kChannelMax - Div65535Fast((kChannelMax - tint) * (131071 - lightness));
    const uint32_t t = lightness <= kChannelMax ? dark : light;
    return static_cast<uint16_t>(Div65535Fast(t * a + s * (kChannelMax - a)));
  };
  for (int64_t p = 0; p < n; ++p) {
    const uint16_t* s = source + p * 4;
    uint16_t* b = block + p * 4;
    const uint32_t lightness = 2 * (uint32_t{s[0]} + s[1] + s[2]) / 3;
    b[0] = channel(c0, lightness, s[0]);
    b[1] = channel(c1, lightness, s[1]);
    b[2] = channel(c2, lightness, s[2]);
  }
}

void ColorizePixelsPlain(uint16_t* block, const uint16_t* source, int64_t n, const uint16_t c[4]) {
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
