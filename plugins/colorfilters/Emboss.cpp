/*
 * Turns a covered pixel into mid-grey plus its scaled difference from the pixel on its right, and
 * scales its coverage by the blend. Apply reads the three settings and fetches the source one
 * pixel larger on all sides, then EmbossPixels chooses a path by strength: row by row through
 * EmbossRow, or EmbossPixelsPlain where the product might leave 32 bits. Within a row, colour
 * pixels go two at a time on AVX2 and the rest singly. The block brings coverage in its alpha and
 * takes the result in place, so it must not overlap the source.
 */
#include "plugins/colorfilters/Emboss.h"

#include <cmath>
#include <cstring>

#include <immintrin.h>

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

// The scaled difference is held within 200000 of zero, shifted by the grey and clamped to a
// channel. A difference of 1000 at strength 1.5 gives 1500 + 32767 = 34267; -30000 at strength 2
// gives -27233, which becomes 0.
uint16_t Relief(int32_t difference, float strength) {
  // The truncation comes before the grey is added.
  const double scaled = static_cast<double>(difference) * static_cast<double>(strength);
  return static_cast<uint16_t>(TruncClamped(TruncClamped(scaled, -200000, 200000) + double{kMidGrey}, 0, 65535));
}

// The widest difference is that of three summed channels, 3 x 65535 = 196605. Times 10000 that is
// 1966050000, which stays below 2^31 even with the grey added.
constexpr float kFastStrength = 10000.0f;

// The channels of a pixel, in the compiler's vector types.
using U16x4 = uint16_t __attribute__((vector_size(8)));
using I32x4 = int32_t __attribute__((vector_size(16)));
using F64x4 = double __attribute__((vector_size(32)));

template <typename V>
V Load(const uint16_t* p) {
  V v;
  // A channel pointer promises 16-bit alignment only, so the bytes are copied; dereferencing it as
  // a vector would demand the vector's own alignment.
  std::memcpy(&v, p, sizeof v);
  return v;
}

// A pixel's channels less its right-hand neighbour's.
I32x4 Difference(const uint16_t* centre) {
  return __builtin_convertvector(Load<U16x4>(centre), I32x4) - __builtin_convertvector(Load<U16x4>(centre + 4), I32x4);
}

// The grey of four differences. Both clamps of Relief reduce to one on the
// grey, as the first lies beyond the range the second keeps; the product is
// exact in double and its truncation fits in 32 bits.
I32x4 Greys(I32x4 d, double strength) {
  const I32x4 none = {0, 0, 0, 0};
  const I32x4 full = {65535, 65535, 65535, 65535};
  // The conversion truncates toward zero and has to precede the grey: a scaled difference of -0.5
  // gives 32767 this way, but adding first would give 32766.5 and so 32766.
  I32x4 grey = __builtin_convertvector(__builtin_convertvector(d, F64x4) * strength, I32x4) + kMidGrey;
  grey = grey < none ? none : grey;
  return grey > full ? full : grey;
}

// One pixel: coverage 0 blends to 0, so an uncovered pixel keeps all four
// channels.
void EmbossOne(uint16_t* pixel, I32x4 d, double strength, uint32_t blend) {
  I32x4 grey = Greys(d, strength);
  const uint32_t coverage = pixel[3];
  // This lane held a grey like the others; it is replaced after the clamp, from the coverage read
  // before the pixel is overwritten.
  grey[3] = BlendCoverage(coverage, blend);
  const I32x4 kept = __builtin_convertvector(Load<U16x4>(pixel), I32x4);
  const U16x4 out = __builtin_convertvector(coverage != 0 ? grey : kept, U16x4);
  std::memcpy(pixel, &out, sizeof out);
}

// Colour pixels two a step, as EmbossOne takes them one by one; answers how
// many it took.
__attribute__((target("avx2"))) int64_t EmbossColourPairs(uint16_t* pixel, const uint16_t* centre, int64_t width,
                                                          double strength, uint32_t blend) {
  const __m256d scale = _mm256_set1_pd(strength);
  const __m256i midGrey = _mm256_set1_epi32(kMidGrey);
  const __m256i none = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi32(65535);
  // With blend at most 65535 the product with a channel fits in 32 unsigned bits, so the low-half
  // multiply loses nothing. Full coverage at full blend gives 65534 + 1 = 65535.
  const __m256i blendBy = _mm256_set1_epi32(static_cast<int32_t>(blend));
  const __m256i alphaLanes = _mm256_setr_epi32(0, 0, 0, -1, 0, 0, 0, -1);
  int64_t x = 0;
  // The load at centre + 4 for the last pair reaches one pixel past the row, which the source's
  // right margin supplies.
  for (; x + 2 <= width; x += 2, pixel += 8, centre += 8) {
    const __m256i here = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(centre)));
    const __m256i right = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(centre + 4)));
    const __m256i d = _mm256_sub_epi32(here, right);
    const __m128i first = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(d)), scale));
    const __m128i second =
        _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(d, 1)), scale));
    __m256i grey = _mm256_add_epi32(_mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1), midGrey);
    grey = _mm256_min_epi32(_mm256_max_epi32(grey, none), full);
    const __m256i old = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel)));
    // BlendCoverage in unsigned lanes, cut to 16 bits as its cast does.
    const __m256i blended = _mm256_and_si256(
        _mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(old, blendBy), 16), _mm256_srli_epi32(old, 15)), full);
    // The shuffle copies a pixel's alpha into its four lanes, so the comparison masks whole
    // pixels, not single channels.
    const __m256i uncovered = _mm256_cmpeq_epi32(_mm256_shuffle_epi32(old, 0xFF), none);
    const __m256i value = _mm256_blendv_epi8(_mm256_blendv_epi8(grey, blended, alphaLanes), old, uncovered);
    // Packing works within 128-bit halves and leaves the pixels as 0, 0, 1, 1; the permutation
    // reorders them to 0, 1, 0, 1, so the low half holds both.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(value, value), 0xD8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), _mm256_castsi256_si128(packed));
  }
  return x;
}

// One block row by the fast path, for a strength of at most kFastStrength
// in size.
__attribute__((target_clones("avx2", "default"))) void EmbossRow(uint16_t* __restrict pixel,
                                                                  const uint16_t* __restrict centre, int64_t width,
                                                                  double strength, uint32_t blend, bool grayscale) {
  int64_t x = 0;
  if (grayscale) {
    for (; x < width; ++x, pixel += 4, centre += 4) {
      const I32x4 d = Difference(centre);
      const int32_t sum = d[0] + d[1] + d[2];
      EmbossOne(pixel, I32x4{sum, sum, sum, sum}, strength, blend);
    }
    return;
  }
  // The default clone runs this line too, so AVX2 is tested before entering a function built for
  // it. An odd width leaves one pixel to the loop below; without AVX2, x stays 0 and that loop
  // takes the whole row.
  if (HasAvx2()) {
    x = EmbossColourPairs(pixel, centre, width, strength, blend);
    pixel += x * 4;
    centre += x * 4;
  }
  for (; x < width; ++x, pixel += 4, centre += 4) {
    EmbossOne(pixel, Difference(centre), strength, blend);
  }
}

}  // namespace

void EmbossPixels(uint16_t* block, int64_t width, int64_t height, const uint16_t* source, float strength,
                  uint32_t blend, bool grayscale) {
  // The negated comparison also sends a NaN strength to the plain path, which a simple
  // greater-than test would let through.
  if (!(std::fabs(strength) <= kFastStrength)) {
    EmbossPixelsPlain(block, width, height, source, strength, blend, grayscale);
    return;
  }
  const int64_t stride = (width + 2) * 4;
  for (int64_t y = 0; y < height; ++y) {
    // Skips the margin row above and the margin pixel at the left. For width 10 the stride is 48
    // channels, so the first centre lies at 48 + 4 = 52.
    EmbossRow(block + y * width * 4, source + (y + 1) * stride + 4, width, strength, blend, grayscale);
  }
}

void EmbossPixelsPlain(uint16_t* block, int64_t width, int64_t height, const uint16_t* source, float strength,
                       uint32_t blend, bool grayscale) {
  ForEachCoveredWithMargin(block, width, height, source, [&](uint16_t* pixel, const uint16_t* centre, int64_t) {
    const uint16_t* right = centre + 4;
    if (grayscale) {
      // The channels are summed before scaling, so opposite changes cancel: 500 more in one
      // channel and 500 less in another leave plain mid-grey.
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
  // Growing by 1 gives the rightmost column its neighbour and yields the rows of width + 2 pixels
  // that EmbossPixels steps through.
  return FilterFromSource(surface, block, GrownRect(block->area, 1), kMergeColorOnly, [&](const uint16_t* source) {
    EmbossPixels(BlockPixels(block), RectWidth(block->area), RectHeight(block->area), source, strength, blend,
                 grayscale);
  });
}
