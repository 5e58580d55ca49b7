#include "plugins/colorfilters/Colorize.h"

#include <cstring>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ColorizePage.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SourceRead.h"

const ColorFilterDescriptor kColorizeDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryColorAdjustment, 81, 121, 150, 4);

namespace {

// Two pixels' channels at a time, in the compiler's vector types.
using U16x8 = uint16_t __attribute__((vector_size(16)));
using U32x8 = uint32_t __attribute__((vector_size(32)));

// One channel of the tint mixed by alpha a. Both ends of the ramp are formed
// and one is taken, so there is no branch; the one not taken may wrap and
// is thrown away. The vector loop spells out the same steps, as vectors of
// this width cannot be passed by value to a function of the default target.
uint16_t Tint(uint32_t tint, uint32_t lightness, uint32_t s, uint32_t a) {
  const uint32_t dark = Div65535Fast(tint * lightness);
  const uint32_t light = kChannelMax - Div65535Fast((kChannelMax - tint) * (131071 - lightness));
  const uint32_t t = lightness <= kChannelMax ? dark : light;
  return static_cast<uint16_t>(Div65535Fast(t * a + s * (kChannelMax - a)));
}

}  // namespace

__attribute__((target_clones("avx2", "default"))) void ColorizePixels(uint16_t* __restrict block,
                                                                       const uint16_t* __restrict source, int64_t n,
                                                                       const uint16_t c[4]) {
  const uint32_t a = c[3];
  if (a == 0) {
    std::memcpy(block, source, static_cast<size_t>(n) * 4 * sizeof(uint16_t));
    return;
  }
  const U32x8 tint = {c[0], c[1], c[2], 0, c[0], c[1], c[2], 0};
  const U16x8 alphaLanes = {0, 0, 0, 1, 0, 0, 0, 1};
  int64_t p = 0;
  for (; p + 2 <= n; p += 2) {
    U16x8 in;
    std::memcpy(&in, source + p * 4, sizeof in);
    U16x8 kept;
    std::memcpy(&kept, block + p * 4, sizeof kept);
    const U32x8 s = __builtin_convertvector(in, U32x8);
    // Each colour lane gets its pixel's three colours summed.
    const U32x8 sum = s + __builtin_shufflevector(s, s, 1, 2, 0, 3, 5, 6, 4, 7) +
                      __builtin_shufflevector(s, s, 2, 0, 1, 3, 6, 4, 5, 7);
    const U32x8 lightness = 2 * sum / 3;
    U32x8 value = tint * lightness;
    const U32x8 dark = (value + (value >> 16) + 1) >> 16;
    value = (kChannelMax - tint) * (131071 - lightness);
    const U32x8 light = kChannelMax - ((value + (value >> 16) + 1) >> 16);
    value = (lightness <= kChannelMax ? dark : light) * a + s * (kChannelMax - a);
    const U32x8 mixed = (value + (value >> 16) + 1) >> 16;
    const U16x8 out = alphaLanes != 0 ? kept : __builtin_convertvector(mixed, U16x8);
    std::memcpy(block + p * 4, &out, sizeof out);
  }
  for (; p < n; ++p) {
    const uint16_t* s = source + p * 4;
    const uint32_t lightness = 2 * (uint32_t{s[0]} + s[1] + s[2]) / 3;
    for (int k = 0; k < 3; ++k) block[p * 4 + k] = Tint(c[k], lightness, s[k], a);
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
