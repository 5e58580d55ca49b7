/*
 * Mixes each source channel with its inverse in proportion to the coverage and writes the finished
 * result into the block. Because the coverage is already used up here, the block is committed with
 * a replacing merge code, or with one that keeps the alpha. InvertPixels does the work in a cloned
 * loop and has to match InvertPixelsPlain.
 */
#include "plugins/colorfilters/Invert.h"

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SliderPage.h"
#include "plugins/colorfilters/SourceRead.h"

const ColorFilterDescriptor kInvertDescriptor =
    ColorFilterRow(kCategoryFill | kCategoryColorAdjustment, 142, 148, 167, 1);

namespace {

constexpr uint16_t InvertWeighted(uint32_t h, uint32_t s) {
  // Coverage 0 returns s and full coverage returns 65535 - s, so 10000 becomes 55535. The sum
  // never exceeds 65535 x 65535, which still fits 32 bits.
  return static_cast<uint16_t>(Div65535((kChannelMax - h) * s + h * (kChannelMax - s)));
}

}  // namespace

namespace {

// Cloned for AVX2 and kept internal: a cloned function with outside linkage is
// exported from the server whatever its visibility.
__attribute__((target_clones("avx2", "default"))) void InvertPixelsLoop(uint16_t* __restrict block,
                                                                     const uint16_t* __restrict source, int64_t n,
                                                                     bool preserveAlpha) {
  auto weighted = [](uint32_t h, uint32_t s) {
    // Must give the same quotient as Div65535 over that whole range, or the two versions drift
    // apart.
    return static_cast<uint16_t>(Div65535Fast((kChannelMax - h) * s + h * (kChannelMax - s)));
  };
  if (preserveAlpha) {
    for (int64_t p = 0; p < n * 4; p += 4) {
      // The alpha words are not written in this branch, so the block still holds its coverage
      // there when it is committed.
      const uint32_t h = block[p + 3];
      for (int k = 0; k < 3; ++k) block[p + k] = weighted(h, source[p + k]);
    }
    return;
  }
  for (int64_t p = 0; p < n * 4; p += 4) {
    // Copied first, because the step for k = 3 overwrites the coverage with the inverted alpha.
    const uint32_t h = block[p + 3];
    for (int k = 0; k < 4; ++k) block[p + k] = weighted(h, source[p + k]);
  }
}

}  // namespace

void InvertPixels(uint16_t* block, const uint16_t* source, int64_t n, bool preserveAlpha) {
  InvertPixelsLoop(block, source, n, preserveAlpha);
}

void InvertPixelsPlain(uint16_t* block, const uint16_t* source, int64_t n, bool preserveAlpha) {
  for (int64_t p = 0; p < n; ++p, block += 4, source += 4) {
    const uint32_t h = block[3];
    for (int k = 2; k >= 0; --k) block[k] = InvertWeighted(h, source[k]);
    if (!preserveAlpha) block[3] = InvertWeighted(h, source[3]);
  }
}

BMPInvertCF::BMPInvertCF(IUnknown* outer) : ColorFilter(outer, kInvertDescriptor) {}

namespace {

// Pushed values do not tell the site on this page.
const CheckSpec kPreserveTransparency[] = {{1188, 0, true}};
const SliderPageSpec kInvertPage = {nullptr, 0, kPreserveTransparency, 1, false};

}  // namespace

PluginPage* BMPInvertCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kInvertPage); }

HRESULT BMPInvertCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  // Only the value 1 counts as checked; any other number inverts the alpha too.
  const bool preserve = ParamInt(values_[0]) == 1;
  PixelBuffer source;
  const HRESULT read = ReadSource(surface, block->area, kBlockPixels64, source);
  // S_FALSE ends the call as a success with nothing committed, while every other result but S_OK
  // becomes E_FAIL.
  if (read == S_FALSE) return S_OK;
  if (read != S_OK) return E_FAIL;
  InvertPixels(BlockPixels(block), source.data(), BlockPixelCount(block), preserve);
  block->mergeCode = preserve ? kMergeKeepAlpha : kMergeReplace;
  return surface->CommitBlock(block, block->mergeCode);
}
