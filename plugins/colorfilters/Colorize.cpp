#include "plugins/colorfilters/Colorize.h"

#include <cstring>

#include <immintrin.h>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ColorizePage.h"
#include "plugins/colorfilters/ColourOctets.h"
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

__attribute__((target("avx2"))) inline __m256i AllOnes() { return _mm256_set1_epi32(-1); }

// Div65535Fast of the 32-bit values hi x 65536 + lo, in 16-bit lanes: hi,
// plus one where lo + hi + 1 carries out of 16 bits, that is lo >= ~hi.
__attribute__((target("avx2"))) inline __m256i Divide16(__m256i hi, __m256i lo) {
  const __m256i notHi = _mm256_xor_si256(hi, AllOnes());
  return _mm256_sub_epi16(hi, _mm256_cmpeq_epi16(_mm256_max_epu16(lo, notHi), lo));
}

// floor(x y / 65535) of 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i MultiplyDivide16(__m256i x, __m256i y) {
  return Divide16(_mm256_mulhi_epu16(x, y), _mm256_mullo_epi16(x, y));
}

// floor((t a + s r) / 65535) of 16-bit lanes, where a + r = 65535 keeps the
// sum within 32 bits.
__attribute__((target("avx2"))) inline __m256i Mix16(__m256i t, __m256i a, __m256i s, __m256i r) {
  const __m256i low1 = _mm256_mullo_epi16(t, a);
  const __m256i low2 = _mm256_mullo_epi16(s, r);
  const __m256i low = _mm256_add_epi16(low1, low2);
  // -1 where the low halves' sum did not carry, 0 where it did.
  const __m256i noCarry = _mm256_cmpeq_epi16(_mm256_adds_epu16(low1, low2), low);
  const __m256i high = _mm256_add_epi16(_mm256_add_epi16(_mm256_mulhi_epu16(t, a), _mm256_mulhi_epu16(s, r)),
                                        _mm256_sub_epi16(noCarry, AllOnes()));
  return Divide16(high, low);
}

// Pixels eight a step with AVX2, as Tint takes them channel by channel, in
// 16-bit lanes; answers how many it took. Each pixel's lightness L is
// formed in 32 bits, then the ramp's two ends become one: with m all ones
// where L > 65535, the tint is ((c ^ m) x min(L, 131071 - L) / 65535) ^ m.
__attribute__((target("avx2"))) int64_t TintOctets(uint16_t* block, const uint16_t* source, int64_t n,
                                                   const uint16_t c[4]) {
  const __m256i tint = _mm256_setr_epi16(c[0], c[1], c[2], 0, c[0], c[1], c[2], 0, c[0], c[1], c[2], 0, c[0], c[1],
                                         c[2], 0);
  const __m256i alpha = _mm256_set1_epi16(static_cast<int16_t>(c[3]));
  const __m256i rest = _mm256_set1_epi16(static_cast<int16_t>(kChannelMax - c[3]));
  const __m256i max = _mm256_set1_epi32(static_cast<int32_t>(kChannelMax));
  const __m256i top = _mm256_set1_epi32(131071);
  const __m256i spreadFirst = SpreadFirstPair();
  const __m256i spreadSecond = SpreadSecondPair();
  int64_t p = 0;
  for (; p + 8 <= n; p += 8) {
    const __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + p * 4));
    const __m256i s1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + p * 4 + 16));
    const __m256i sum = ColourSums(s0, s1);
    const __m256i lightness = TruncatedThird(_mm256_add_epi32(sum, sum));
    const __m256i folded = _mm256_min_epi32(lightness, _mm256_sub_epi32(top, lightness));
    const __m256i lightSide = _mm256_cmpgt_epi32(lightness, max);
    const __m256i folded16 = _mm256_packus_epi32(folded, folded);
    const __m256i light16 = _mm256_packs_epi32(lightSide, lightSide);
    __m256i* out = reinterpret_cast<__m256i*>(block + p * 4);
    const __m256i sources[2] = {s0, s1};
    const __m256i spreads[2] = {spreadFirst, spreadSecond};
    for (int half = 0; half < 2; ++half) {
      const __m256i l = _mm256_shuffle_epi8(folded16, spreads[half]);
      const __m256i m = _mm256_shuffle_epi8(light16, spreads[half]);
      const __m256i t = _mm256_xor_si256(MultiplyDivide16(_mm256_xor_si256(tint, m), l), m);
      const __m256i mixed = Mix16(t, alpha, sources[half], rest);
      const __m256i kept = _mm256_loadu_si256(out + half);
      _mm256_storeu_si256(out + half, _mm256_blend_epi16(mixed, kept, 0x88));
    }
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
  int64_t p = HasAvx2() ? TintOctets(block, source, n, c) : 0;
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
