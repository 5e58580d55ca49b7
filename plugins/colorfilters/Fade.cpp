/*
 * Fades a block's pixels towards transparency or a colour, taking the block's alpha on entry as
 * the coverage. Apply reads the source at 16 bits a channel, turns the amount into a keep weight
 * and hands both to FadeAlpha or FadeToColor according to the mode. Those two run loops cloned for
 * AVX2, and the Plain functions spell out the same arithmetic pixel by pixel. Uncovered pixels
 * take the source back, because the block is committed with the replace code and has to hold a
 * complete picture.
 */
#include "plugins/colorfilters/Fade.h"

#include <cmath>
#include <cstring>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/SliderPage.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SourceRead.h"

const ColorFilterDescriptor kFadeDescriptor = ColorFilterRow(kCategoryFill | kCategoryColorAdjustment, 141, 147, 166, 6);

// The weight falls as the amount rises: 0 gives 65535, 0.5 gives 32767 after truncation, and 1
// gives 0.
uint32_t FadeKeep(double amount) {
  // An amount outside 0..1 from stored values would wrap the unsigned mixes.
  return static_cast<uint32_t>(TruncClamped((1.0 - amount) * 65535.0, 0, 65535));
}

namespace {

// Cloned for AVX2 and kept internal: a cloned function with outside linkage is
// exported from the server whatever its visibility.
__attribute__((target_clones("avx2", "default"))) void FadeAlphaLoop(uint16_t* __restrict block,
                                                                  const uint16_t* __restrict source, int64_t n,
                                                                  uint32_t keep) {
  for (int64_t p = 0; p < n * 4; p += 4) {
    // The coverage sits in the alpha that this pass overwrites, so it is read before the pixel is
    // stored.
    const uint32_t h = block[p + 3];
    const uint32_t s3 = source[p + 3];
    // Alpha times keep is the fully faded value, and the coverage h mixes it with the old alpha.
    // The two weights add up to 65535, so the sum is at most 65535 x 65535 and fits in 32 unsigned
    // bits. An opaque pixel with keep 32767 and full coverage ends at alpha 32767.
    const auto faded = static_cast<uint16_t>(Div65535Fast(Div65535Fast(keep * s3) * h + s3 * (kChannelMax - h)));
    for (int k = 0; k < 3; ++k) block[p + k] = source[p + k];
    block[p + 3] = h == 0 ? source[p + 3] : faded;
  }
}

}  // namespace

void FadeAlpha(uint16_t* block, const uint16_t* source, int64_t n, uint32_t keep) {
  FadeAlphaLoop(block, source, n, keep);
}

namespace {

// Cloned for AVX2 and kept internal: a cloned function with outside linkage is
// exported from the server whatever its visibility.
__attribute__((target_clones("avx2", "default"))) void FadeToColorLoop(uint16_t* __restrict block,
                                                                    const uint16_t* __restrict source, int64_t n,
                                                                    uint32_t keep, const uint16_t c[4]) {
  // Relies on keep being at most 65535, as FadeKeep ensures; a larger one would wrap here. As keep
  // and towards add up to 65535, the weighted sums below cannot overflow 32 bits.
  const uint32_t towards = kChannelMax - keep;
  // The colour's share is the same for all pixels of the call, so it is multiplied out once ahead
  // of the loop.
  const uint32_t c0 = c[0] * towards, c1 = c[1] * towards, c2 = c[2] * towards, c3 = c[3] * towards;
  for (int64_t p = 0; p < n * 4; p += 4) {
    // Taken before the inner loop, whose last step overwrites the alpha it is read from.
    const bool covered = block[p + 3] != 0;
    const uint32_t a = source[p + 3];
    const uint32_t mixed[4] = {Div65535Fast(source[p] * keep + c0), Div65535Fast(source[p + 1] * keep + c1),
                               Div65535Fast(source[p + 2] * keep + c2), Div65535Fast(c3 + keep * a)};
    for (int k = 0; k < 4; ++k) {
      // The mix is scaled by the source's alpha. With keep 32767, a channel of 65535 fading to 0
      // mixes to 32767, which an opaque pixel keeps and a pixel of alpha 0 reduces to 0.
      block[p + k] = covered ? static_cast<uint16_t>(Div65535Fast(mixed[k] * a)) : source[p + k];
    }
  }
}

}  // namespace

void FadeToColor(uint16_t* block, const uint16_t* source, int64_t n, uint32_t keep, const uint16_t c[4]) {
  FadeToColorLoop(block, source, n, keep, c);
}

void FadeAlphaPlain(uint16_t* block, const uint16_t* source, int64_t n, uint32_t keep) {
  for (int64_t p = 0; p < n; ++p, block += 4, source += 4) {
    const uint32_t h = block[3];
    const uint32_t s3 = source[3];
    block[0] = source[0];
    block[1] = source[1];
    block[2] = source[2];
    // Div65535 stands where the cloned loop has Div65535Fast; a change to the formula has to be
    // made in both.
    block[3] = h == 0 ? source[3]
                      : static_cast<uint16_t>(Div65535(Div65535(keep * s3) * h + s3 * (kChannelMax - h)));
  }
}

void FadeToColorPlain(uint16_t* block, const uint16_t* source, int64_t n, uint32_t keep, const uint16_t c[4]) {
  const uint32_t towards = kChannelMax - keep;
  for (int64_t p = 0; p < n; ++p, block += 4, source += 4) {
    if (block[3] == 0) {
      // The block still holds something other than the picture here, so the source pixel is copied
      // whole, alpha included.
      std::memcpy(block, source, 4 * sizeof(uint16_t));
      continue;
    }
    // The mix belongs to an opaque pixel; translucent ones take it in
    // proportion to their alpha, down to nothing at alpha 0.
    const uint32_t a = source[3];
    for (int k = 2; k >= 0; --k) {
      const uint32_t mixed = Div65535(source[k] * keep + c[k] * towards);
      block[k] = static_cast<uint16_t>(Div65535(mixed * a));
    }
    const uint32_t alpha = Div65535(c[3] * towards + keep * a);
    block[3] = static_cast<uint16_t>(Div65535(alpha * a));
  }
}

BMPFadeCF::BMPFadeCF(IUnknown* outer) : ColorFilter(outer, kFadeDescriptor) {}

namespace {

const SliderSpec kFadeSliders[] = {
    {1181, 1182, 50, 0, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 0, true, 0.01, 100, 0.0, 1.0, true},
};
// Towards transparent, a given colour or the background colour.
const SliderPageSpec kFadePage = {kFadeSliders, 1, nullptr, 0, true, {}, nullptr, 0,
                                  {PaneKind::kFillMode, 1184, 0x1 | 0x4 | 0x8, 1, {}, 1183}};

}  // namespace

PluginPage* BMPFadeCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kFadePage); }

HRESULT BMPFadeCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  PixelBuffer source;
  const HRESULT read = ReadSource(surface, block->area, kBlockPixels64, source);
  // S_FALSE ends the call as a success with nothing committed, so it has to be told apart before
  // other results become E_FAIL.
  if (read == S_FALSE) return S_OK;
  if (read != S_OK) return E_FAIL;
  const uint32_t keep = FadeKeep(ParamDouble(values_[0]));
  uint16_t* pixels = BlockPixels(block);
  const int64_t n = BlockPixelCount(block);
  const int32_t mode = ParamInt(values_[1]);
  if (mode == kFadeToTransparent) {
    FadeAlpha(pixels, source.data(), n, keep);
  } else if (mode == kFadeToColor || mode == kFadeToBackground) {
    // The stored values run red, green, blue from index 2, while pixels hold blue first, hence the
    // reversed indices; alpha stays last.
    uint16_t c[4] = {ParamChannel(values_[4]), ParamChannel(values_[3]), ParamChannel(values_[2]),
                     ParamChannel(values_[5])};
    // The array already holds the stored colour, so it has defined contents even if this call
    // writes nothing.
    if (mode == kFadeToBackground) surface->GetBackgroundColor64(c);
    FadeToColor(pixels, source.data(), n, keep, c);
  } else {
    // A mode the page does not offer leaves the pixels as they are.
    std::memcpy(pixels, source.data(), static_cast<size_t>(n) * 4 * sizeof(uint16_t));
  }
  block->mergeCode = kMergeReplace;
  return surface->CommitBlock(block, block->mergeCode);
}
