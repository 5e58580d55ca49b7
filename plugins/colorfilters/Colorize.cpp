#include "plugins/colorfilters/Colorize.h"

#include <cstring>

#include <immintrin.h>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ColorizePage.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SourceRead.h"

const ColorFilterDescriptor kColorizeDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryColorAdjustment, 81, 121, 150, 4);

namespace {

// One channel of the tint mixed by alpha a. Both ends of the ramp are formed
// and one is taken, so there is no branch; the one not taken may wrap and
// is thrown away.
uint16_t Tint(uint32_t tint, uint32_t lightness, uint32_t s, uint32_t a) {
  const uint32_t dark = Div65535Fast(tint * lightness);
  const uint32_t light = kChannelMax - Div65535Fast((kChannelMax - tint) * (131071 - lightness));
  const uint32_t t = lightness <= kChannelMax ? dark : light;
  return static_cast<uint16_t>(Div65535Fast(t * a + s * (kChannelMax - a)));
}

__attribute__((target("avx2"))) inline __m256i DivideFast(__m256i value) {
  const __m256i one = _mm256_set1_epi32(1);
  return _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(value, _mm256_srli_epi32(value, 16)), one), 16);
}

// Pixels two a step with AVX2, as Tint takes them channel by channel;
// answers how many it took. The lightness 2 x sum / 3 comes from single
// precision: (x + 0.5) / 3 lies at least 1/6 from an integer and its
// rounding error stays below 0.02 for x <= 393210, so truncation is exact.
__attribute__((target("avx2"))) int64_t TintPairs(uint16_t* block, const uint16_t* source, int64_t n,
                                                  const uint16_t c[4]) {
  const __m256i max = _mm256_set1_epi32(static_cast<int32_t>(kChannelMax));
  const __m256i tint = _mm256_setr_epi32(c[0], c[1], c[2], 0, c[0], c[1], c[2], 0);
  const __m256i untint = _mm256_sub_epi32(max, tint);
  const __m256i alpha = _mm256_set1_epi32(c[3]);
  const __m256i rest = _mm256_set1_epi32(static_cast<int32_t>(kChannelMax - c[3]));
  const __m256i alphaLanes = _mm256_setr_epi32(0, 0, 0, -1, 0, 0, 0, -1);
  const __m256i top = _mm256_set1_epi32(131071);
  int64_t p = 0;
  for (; p + 2 <= n; p += 2) {
    const __m256i s = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + p * 4)));
    const __m256i kept = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + p * 4)));
    // Each colour lane gets its pixel's three colours summed.
    const __m256i sum =
        _mm256_add_epi32(_mm256_add_epi32(s, _mm256_shuffle_epi32(s, 0xC9)), _mm256_shuffle_epi32(s, 0xD2));
    const __m256 twice = _mm256_cvtepi32_ps(_mm256_add_epi32(sum, sum));
    const __m256i lightness =
        _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_add_ps(twice, _mm256_set1_ps(0.5f)), _mm256_set1_ps(1.0f / 3.0f)));
    const __m256i dark = DivideFast(_mm256_mullo_epi32(tint, lightness));
    const __m256i light =
        _mm256_sub_epi32(max, DivideFast(_mm256_mullo_epi32(untint, _mm256_sub_epi32(top, lightness))));
    const __m256i darkSide = _mm256_cmpgt_epi32(_mm256_add_epi32(max, _mm256_set1_epi32(1)), lightness);
    const __m256i t = _mm256_blendv_epi8(light, dark, darkSide);
    const __m256i mixed = DivideFast(_mm256_add_epi32(_mm256_mullo_epi32(t, alpha), _mm256_mullo_epi32(s, rest)));
    const __m256i value = _mm256_blendv_epi8(mixed, kept, alphaLanes);
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(value, value), 0xD8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(block + p * 4), _mm256_castsi256_si128(packed));
  }
  return p;
}

}  // namespace

namespace {

// Cloned for AVX2 and kept internal: a cloned function with outside linkage is
// exported from the server whatever its visibility.
__attribute__((target_clones("avx2", "default"))) void ColorizePixelsLoop(uint16_t* __restrict block,
                                                                       const uint16_t* __restrict source, int64_t n,
                                                                       const uint16_t c[4]) {
  const uint32_t a = c[3];
  if (a == 0) {
    std::memcpy(block, source, static_cast<size_t>(n) * 4 * sizeof(uint16_t));
    return;
  }
  int64_t p = HasAvx2() ? TintPairs(block, source, n, c) : 0;
  for (; p < n; ++p) {
    const uint16_t* s = source + p * 4;
    const uint32_t lightness = 2 * (uint32_t{s[0]} + s[1] + s[2]) / 3;
    for (int k = 0; k < 3; ++k) block[p * 4 + k] = Tint(c[k], lightness, s[k], a);
  }
}

}  // namespace

void ColorizePixels(uint16_t* block, const uint16_t* source, int64_t n, const uint16_t c[4]) {
  ColorizePixelsLoop(block, source, n, c);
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
