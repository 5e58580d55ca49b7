#include "plugins/colorfilters/GaussianBlur.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/NeighbourRead.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/SourceRead.h"
#include "plugins/colorfilters/SliderPage.h"

const ColorFilterDescriptor kGaussianBlurDescriptor = ColorFilterRow(kCategoryFill | kCategoryEffect, 140, 146, 165, 1);
const ColorFilterDescriptor kBlurDescriptor = ColorFilterRow(kCategoryFill | kCategoryEffect, 30, 119, 140, 1);

namespace {

// The width amount 1 gives at scale 1: the centre weight alone.
constexpr double kNoBlurWidth = 0.19;
// Far beyond any buffer the machine could hold; keeps trunc() defined.
constexpr double kWidestKernel = 1e9;

// The kernel's weights, their sum, and the span of the taps that are not 0.
struct Kernel {
  int64_t margin = 0;
  std::vector<uint8_t> weights;
  uint32_t total = 0;
  int64_t first = 0;
  int64_t last = -1;
};

// Made once the buffers of its margin were had, so its length is modest.
void MakeKernel(double width, Kernel& kernel) {
  kernel.margin = GaussianMargin(width);
  const int64_t taps = 2 * kernel.margin + 1;
  kernel.weights.resize(static_cast<size_t>(taps));
  kernel.first = taps;
  for (int64_t i = 0; i < taps; ++i) {
    const uint8_t weight = GaussianWeight(width, i, kernel.margin);
    kernel.weights[static_cast<size_t>(i)] = weight;
    kernel.total += weight;
    if (weight != 0) {
      if (kernel.first == taps) kernel.first = i;
      kernel.last = i;
    }
  }
}

// Sums over the taps of one output pixel. Acc is wide enough for the
// kernel's length: 32 bits up to 66051 taps, 64 beyond.
template <typename Acc>
struct Sums {
  Acc q = 0, a = 0, s0 = 0, s1 = 0, s2 = 0;
  void Add(uint32_t weight, const uint8_t* pixel) {
    const uint32_t p = weight * pixel[3];
    const uint32_t w = Div255(p);
    q += w;
    a += p;
    s0 += Acc{w} * pixel[0];
    s1 += Acc{w} * pixel[1];
    s2 += Acc{w} * pixel[2];
  }
};

template <typename Acc>
void HorizontalRow(const Kernel& k, const uint8_t* source, uint8_t* intermediate, int64_t width) {
  for (int64_t x = 0; x < width; ++x) {
    Sums<Acc> sums;
    for (int64_t i = k.first; i <= k.last; ++i) sums.Add(k.weights[static_cast<size_t>(i)], source + (x + i) * 4);
    uint8_t* out = intermediate + (x + k.margin) * 4;
    if (sums.q == 0) {
      std::memset(out, 0, 4);
      continue;
    }
    out[0] = static_cast<uint8_t>(sums.s0 / sums.q);
    out[1] = static_cast<uint8_t>(sums.s1 / sums.q);
    out[2] = static_cast<uint8_t>(sums.s2 / sums.q);
    out[3] = static_cast<uint8_t>(sums.a / k.total);
  }
}

// One block row from the intermediate rows starting at the row of tap 0.
template <typename Acc>
void VerticalRow(const Kernel& k, const uint8_t* intermediate, int64_t stride, const uint16_t* unfiltered,
                 uint16_t* block, int64_t width) {
  for (int64_t x = 0; x < width; ++x) {
    uint16_t* pixel = block + x * 4;
    if (pixel[3] == 0) {
      std::memcpy(pixel, unfiltered + x * 4, 4 * sizeof(uint16_t));
      continue;
    }
    Sums<Acc> sums;
    const uint8_t* column = intermediate + (x + k.margin) * 4;
    for (int64_t i = k.first; i <= k.last; ++i) sums.Add(k.weights[static_cast<size_t>(i)], column + i * stride);
    if (sums.q == 0) {
      std::memset(pixel, 0, 4 * sizeof(uint16_t));
      continue;
    }
    pixel[0] = static_cast<uint16_t>(uint64_t{sums.s0} * 257 / sums.q);
    pixel[1] = static_cast<uint16_t>(uint64_t{sums.s1} * 257 / sums.q);
    pixel[2] = static_cast<uint16_t>(uint64_t{sums.s2} * 257 / sums.q);
    pixel[3] = static_cast<uint16_t>(uint64_t{sums.a} * 257 / k.total);
  }
}

template <typename Acc>
HRESULT BlurPasses(IDrawSurface* surface, FilterBlock* block, const Kernel& k, const PixelBuffer& source,
                   PixelBuffer& intermediate, const PixelBuffer& unfiltered, bool reportProgress) {
  const int64_t w = RectWidth(block->area);
  const int64_t h = RectHeight(block->area);
  const int64_t rows = h + 2 * k.margin;
  const int64_t stride = (w + 2 * k.margin) * 4;
  for (int64_t y = 0; y < rows; ++y) {
    HorizontalRow<Acc>(k, source.bytes() + y * stride, intermediate.bytes() + y * stride, w);
    if (reportProgress) {
      const HRESULT progress = surface->Progress(static_cast<float>(double(y) / double(rows) * 0.5));
      if (FAILED(progress)) return progress;
    }
  }
  for (int64_t y = 0; y < h; ++y) {
    VerticalRow<Acc>(k, intermediate.bytes() + y * stride, stride, unfiltered.data() + y * w * 4,
                     BlockPixels(block) + y * w * 4, w);
    if (reportProgress) {
      const HRESULT progress = surface->Progress(static_cast<float>((double(y) / double(h) + 1.0) * 0.5));
      if (FAILED(progress)) return progress;
    }
  }
  return S_OK;
}

}  // namespace

double GaussianWidth(int32_t amount, double scale) {
  const double width = std::fabs(amount * scale * 1.9) * 0.1;
  if (!(width > 0.0)) return kNoBlurWidth;
  return width < kWidestKernel ? width : kWidestKernel;
}

int64_t GaussianMargin(double width) { return static_cast<int64_t>(width) + 4; }

uint8_t GaussianWeight(double width, int64_t tap, int64_t margin) {
  const double x = static_cast<double>(tap - margin);
  const double z = (1.3 / width) * x;
  return static_cast<uint8_t>(255.0 * std::exp(-(z * z)));
}

HRESULT GaussianBlurBlock(IDrawSurface* surface, FilterBlock* block, int32_t amount, bool reportProgress) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  const double width = GaussianWidth(amount, block->scale);
  const int64_t margin = GaussianMargin(width);
  const int64_t w = RectWidth(block->area);
  const int64_t h = RectHeight(block->area);
  PixelBuffer source;
  PixelBuffer intermediate;
  PixelBuffer unfiltered;
  if (!intermediate.Allocate(w + 2 * margin, h + 2 * margin, 4) || !unfiltered.Allocate(w, h)) {
    return E_OUTOFMEMORY;
  }
  // Past the allocations the margin is small enough for a rectangle.
  HRESULT read = ReadSource(surface, GrownRect(block->area, static_cast<int32_t>(margin)), kBlockPixels32, source);
  if (read != S_OK) return ResultWithoutCommit(read);
  Kernel kernel;
  MakeKernel(width, kernel);
  // Pixels without coverage come back at the document's own depth.
  read = ReadSource(surface, block->area, kBlockPixels64, unfiltered);
  if (read != S_OK) return ResultWithoutCommit(read);
  const bool narrow = 2 * margin + 1 <= 66051;
  const HRESULT blurred =
      narrow ? BlurPasses<uint32_t>(surface, block, kernel, source, intermediate, unfiltered, reportProgress)
             : BlurPasses<uint64_t>(surface, block, kernel, source, intermediate, unfiltered, reportProgress);
  if (FAILED(blurred)) return blurred;
  block->mergeCode = kMergeReplace;
  surface->CommitBlock(block, kMergeReplace);
  return S_OK;
}

BMPGaussianBlurCF::BMPGaussianBlurCF(IUnknown* outer) : ColorFilter(outer, kGaussianBlurDescriptor) {}

namespace {

const SliderSpec kGaussianBlurSliders[] = {
    {1178, 1179, 5, 1, 800, 20, 1, 0.1, 0.0, 0x20001, 3, 0, false, 1.0, 1.0, 0, 250},
};
const SliderPageSpec kGaussianBlurPage = {kGaussianBlurSliders, 1, nullptr, 0, true};

}  // namespace

PluginPage* BMPGaussianBlurCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kGaussianBlurPage); }

HRESULT BMPGaussianBlurCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  return GaussianBlurBlock(surface, block, ParamInt(values_[0]), true);
}

BMPSmudgeCF::BMPSmudgeCF(IUnknown* outer) : ColorFilter(outer, kBlurDescriptor) {}

namespace {

const SliderSpec kSmudgeSliders[] = {
    {1060, 1061, 50, 1, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 0, false, 1.0, 1.0, 1, 100},
};
const SliderPageSpec kSmudgePage = {kSmudgeSliders, 1, nullptr, 0, true};

}  // namespace

PluginPage* BMPSmudgeCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kSmudgePage); }

HRESULT BMPSmudgeCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  return GaussianBlurBlock(surface, block, ParamInt(values_[0]), false);
}
