#include "plugins/colorfilters/Emboss.h"

#include <cmath>
#include <cstring>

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

constexpr float kFastStrength = 10000.0f;

// Channels of one or two pixels at a time, in the compiler's vector types.
using U16x4 = uint16_t __attribute__((vector_size(8)));
using I32x4 = int32_t __attribute__((vector_size(16)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
using I32x8 = int32_t __attribute__((vector_size(32)));
using U32x8 = uint32_t __attribute__((vector_size(32)));
using F64x4 = double __attribute__((vector_size(32)));

template <typename V>
V Load(const uint16_t* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The grey of four differences. Both clamps of Relief reduce to one on the
// grey, as the first lies beyond the range the second keeps; the product is
// exact in double and its truncation fits in 32 bits.
I32x4 Greys(I32x4 d, double strength) {
  const I32x4 none = {0, 0, 0, 0};
  const I32x4 full = {65535, 65535, 65535, 65535};
  I32x4 grey = __builtin_convertvector(__builtin_convertvector(d, F64x4) * strength, I32x4) + kMidGrey;
  grey = grey < none ? none : grey;
  return grey > full ? full : grey;
}

// One pixel: coverage 0 blends to 0, so an uncovered pixel keeps all four
// channels.
void EmbossOne(uint16_t* pixel, I32x4 d, double strength, uint32_t blend) {
  I32x4 grey = Greys(d, strength);
  const uint32_t coverage = pixel[3];
  grey[3] = BlendCoverage(coverage, blend);
  const I32x4 kept = __builtin_convertvector(Load<U16x4>(pixel), I32x4);
  const U16x4 out = __builtin_convertvector(coverage != 0 ? grey : kept, U16x4);
  std::memcpy(pixel, &out, sizeof out);
}

// One block row by the fast path, for a strength of at most kFastStrength
// in size; colour rows go two pixels a step.
__attribute__((target_clones("avx2", "default"))) void EmbossRow(uint16_t* __restrict pixel,
                                                                  const uint16_t* __restrict centre, int64_t width,
                                                                  double strength, uint32_t blend, bool grayscale) {
  int64_t x = 0;
  if (grayscale) {
    for (; x < width; ++x, pixel += 4, centre += 4) {
      const I32x4 d = __builtin_convertvector(Load<U16x4>(centre), I32x4) -
                      __builtin_convertvector(Load<U16x4>(centre + 4), I32x4);
      const int32_t sum = d[0] + d[1] + d[2];
      EmbossOne(pixel, I32x4{sum, sum, sum, sum}, strength, blend);
    }
    return;
  }
  const I32x8 alphaLanes = {0, 0, 0, -1, 0, 0, 0, -1};
  const I32x8 none = {};
  for (; x + 2 <= width; x += 2, pixel += 8, centre += 8) {
    const I32x8 d = __builtin_convertvector(Load<U16x8>(centre), I32x8) -
                    __builtin_convertvector(Load<U16x8>(centre + 4), I32x8);
    const I32x4 first = Greys(__builtin_shufflevector(d, d, 0, 1, 2, 3), strength);
    const I32x4 second = Greys(__builtin_shufflevector(d, d, 4, 5, 6, 7), strength);
    const I32x8 grey = __builtin_shufflevector(first, second, 0, 1, 2, 3, 4, 5, 6, 7);
    const U32x8 old = __builtin_convertvector(Load<U16x8>(pixel), U32x8);
    const I32x8 blended = __builtin_convertvector(((old * blend) >> 16) + (old >> 15), I32x8);
    const I32x8 coverage = __builtin_convertvector(__builtin_shufflevector(old, old, 3, 3, 3, 3, 7, 7, 7, 7), I32x8);
    const I32x8 value = alphaLanes != none ? blended : grey;
    const U16x8 out = __builtin_convertvector(coverage != none ? value : __builtin_convertvector(old, I32x8), U16x8);
    std::memcpy(pixel, &out, sizeof out);
  }
  for (; x < width; ++x, pixel += 4, centre += 4) {
    EmbossOne(pixel,
              __builtin_convertvector(Load<U16x4>(centre), I32x4) - __builtin_convertvector(Load<U16x4>(centre + 4), I32x4),
              strength, blend);
  }
}

}  // namespace

void EmbossPixels(uint16_t* block, int64_t width, int64_t height, const uint16_t* source, float strength,
                  uint32_t blend, bool grayscale) {
  if (!(std::fabs(strength) <= kFastStrength)) {
    EmbossPixelsPlain(block, width, height, source, strength, blend, grayscale);
    return;
  }
  const int64_t stride = (width + 2) * 4;
  for (int64_t y = 0; y < height; ++y) {
    EmbossRow(block + y * width * 4, source + (y + 1) * stride + 4, width, strength, blend, grayscale);
  }
}

void EmbossPixelsPlain(uint16_t* block, int64_t width, int64_t height, const uint16_t* source, float strength,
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
