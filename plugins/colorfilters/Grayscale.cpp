/*
 * Replaces the colour of covered pixels with the truncated mean of the source's three colour
 * channels. The Blend value never touches that grey; it only lowers the coverage left in the
 * fourth word, which goes on with the block under kMergeColorOnly. GrayscalePixels takes eight
 * pixels at a time where AVX2 allows it and finishes the rest one by one. Both ways have to match
 * GrayscalePixelsPlain bit for bit.
 */
#include "plugins/colorfilters/Grayscale.h"

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ColourOctets.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SourceRead.h"
#include "plugins/colorfilters/SliderPage.h"

const ColorFilterDescriptor kGrayscaleDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryColorAdjustment, 53, 125, 138, 1);

namespace {

// Pixels eight a step with AVX2, in 16-bit lanes; answers how many it took.
__attribute__((target("avx2"))) int64_t GrayOctets(uint16_t* block, const uint16_t* source, int64_t n,
                                                   uint32_t blend) {
  const __m256i weight = _mm256_set1_epi16(static_cast<int16_t>(blend));
  const __m256i spreadFirst = SpreadFirstPair();
  const __m256i spreadSecond = SpreadSecondPair();
  // Each pixel's coverage word spread over its four channels.
  const __m256i spreadCoverage = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7,
                                                  6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
  const __m256i zero = _mm256_setzero_si256();
  int64_t p = 0;
  // Eight pixels are 32 words, two registers of four pixels each. A remainder below eight is left
  // to the caller's loop.
  for (; p + 8 <= n; p += 8) {
    const __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + p * 4));
    const __m256i s1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + p * 4 + 16));
    const __m256i mean = TruncatedThird(ColourSums(s0, s1));
    // A mean never exceeds 65535, so the saturating pack loses nothing. The spread masks then copy
    // each mean into the lanes of its own pixel.
    const __m256i mean16 = _mm256_packus_epi32(mean, mean);
    __m256i* out = reinterpret_cast<__m256i*>(block + p * 4);
    const __m256i spreads[2] = {spreadFirst, spreadSecond};
    for (int half = 0; half < 2; ++half) {
      const __m256i kept = _mm256_loadu_si256(out + half);
      // All four lanes of a pixel become ones where its coverage is 0, which makes the blend below
      // keep its old colour.
      const __m256i uncovered = _mm256_cmpeq_epi16(_mm256_shuffle_epi8(kept, spreadCoverage), zero);
      const __m256i grey = _mm256_blendv_epi8(_mm256_shuffle_epi8(mean16, spreads[half]), kept, uncovered);
      // BlendCoverage in lanes: the high half of the product plus the coverage's top bit. Full
      // coverage at full blend gives 65534 + 1 = 65535, so nothing is lost at the top.
      const __m256i alpha = _mm256_add_epi16(_mm256_mulhi_epu16(kept, weight), _mm256_srli_epi16(kept, 15));
      // Mask 0x88 takes lanes 3 and 7 of each 128-bit half, the fourth words of its two pixels,
      // from alpha.
      _mm256_storeu_si256(out + half, _mm256_blend_epi16(grey, alpha, 0x88));
    }
  }
  // Counted in pixels; the caller multiplies by 4 to get its word index.
  return p;
}

// Cloned for AVX2 and kept internal: a cloned function with outside linkage is
// exported from the server whatever its visibility.
__attribute__((target_clones("avx2", "default"))) void GrayscalePixelsLoop(uint16_t* __restrict block,
                                                                        const uint16_t* __restrict source, int64_t n,
                                                                        uint32_t blend) {
  // The vector loop weighs by 16-bit lanes; a larger Blend goes the plain way.
  int64_t p = HasAvx2() && blend <= kChannelMax ? GrayOctets(block, source, n, blend) * 4 : 0;
  // Coverage 0 blends to 0, so an uncovered pixel keeps its alpha too.
  for (; p < n * 4; p += 4) {
    const uint32_t coverage = block[p + 3];
    // Summed in 32 bits, as three channels can reach 196605. The division drops the remainder: 10,
    // 20 and 31 give 20.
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
    // Skipping is the same as the loop's unconditional store, since BlendCoverage(0, blend) is 0.
    if (coverage == 0) continue;
    const auto mean = static_cast<uint16_t>((uint32_t{source[0]} + source[1] + source[2]) / 3);
    block[0] = block[1] = block[2] = mean;
    block[3] = BlendCoverage(coverage, blend);
  }
}

BMPGrayScaleCF::BMPGrayScaleCF(IUnknown* outer) : ColorFilter(outer, kGrayscaleDescriptor) {}

namespace {

// The factor is 100 / 65535, so the full value of 65535 comes out as 100.
const SliderSpec kGrayScaleSliders[] = {
    {1086, 1087, 65535, 0, 65535, 6553, 655, 0.0015259021896696422, 0.0, 0x2020001, 0, 0, false, 1.0, 1.0, 0, 65535},
};
const SliderPageSpec kGrayScalePage = {kGrayScaleSliders, 1, nullptr, 0, true};

}  // namespace

PluginPage* BMPGrayScaleCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kGrayScalePage); }

HRESULT BMPGrayScaleCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  // A negative Blend becomes a large unsigned number, which fails the kChannelMax test and takes
  // the scalar loop.
  const auto blend = static_cast<uint32_t>(ParamInt(values_[0]));
  // The source is read for exactly the block's area, so pixel p of one lines up with pixel p of
  // the other.
  return FilterFromSource(surface, block, block->area, kMergeColorOnly, [&](const uint16_t* source) {
    GrayscalePixels(BlockPixels(block), source, BlockPixelCount(block), blend);
  });
}
