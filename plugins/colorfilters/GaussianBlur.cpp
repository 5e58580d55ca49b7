#include "plugins/colorfilters/GaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/GaussianBlurLanes.h"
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

// The passes run over planar rows of bytes (blue, green, red and alpha
// planes), so each tap is one sweep over contiguous lanes that the
// compiler vectorises. Acc is wide enough for the kernel's length: 32 bits
// up to 66051 taps, 64 beyond.
template <typename Acc>
struct TapSums {
  Acc* q;
  Acc* a;
  Acc* s[3];
  int64_t n;

  TapSums(const PixelBuffer& lanes, int64_t count) : n(count) {
    Acc* base = reinterpret_cast<Acc*>(lanes.bytes());
    q = base;
    a = base + n;
    for (int64_t c = 0; c < 3; ++c) s[c] = base + (c + 2) * n;
  }
  void Clear() { std::memset(q, 0, static_cast<size_t>(5 * n) * sizeof(Acc)); }
};

template <typename Acc>
__attribute__((target_clones("avx2", "default"))) void AddTap(uint16_t weight, const uint8_t* __restrict c0, const uint8_t* __restrict c1, const uint8_t* __restrict c2,
            const uint8_t* __restrict alpha, TapSums<Acc>& sums) {
  // Byte planes may alias anything as far as the compiler knows; they never
  // overlap the sums, and saying so lets the loop vectorise.
  Acc* __restrict q = sums.q;
  Acc* __restrict a = sums.a;
  Acc* __restrict s0 = sums.s[0];
  Acc* __restrict s1 = sums.s[1];
  Acc* __restrict s2 = sums.s[2];
  for (int64_t x = 0; x < sums.n; ++x) {
    // Div255 in 16-bit lanes: the products stay below 65026 and the rounded
    // sum below 65281.
    const uint16_t p = static_cast<uint16_t>(weight * alpha[x]);
    const uint16_t w = static_cast<uint16_t>(p + 1 + (p >> 8)) >> 8;
    q[x] += w;
    a[x] += p;
    s0[x] += static_cast<uint16_t>(w * c0[x]);
    s1[x] += static_cast<uint16_t>(w * c1[x]);
    s2[x] += static_cast<uint16_t>(w * c2[x]);
  }
}

// Taps step through the planes by tapStep lanes: 1 along a row, a plane's
// row length down a column.
template <typename Acc>
void SumTaps(const Kernel& k, uint8_t* const planes[4], int64_t tapStep, TapSums<Acc>& sums) {
  sums.Clear();
  for (int64_t i = k.first; i <= k.last; ++i) {
    const int64_t at = i * tapStep;
    AddTap(k.weights[static_cast<size_t>(i)], planes[0] + at, planes[1] + at, planes[2] + at, planes[3] + at, sums);
  }
}

// floor(num * scale / den) for scale 1 or 257. With 32-bit sums a double
// quotient (numerator below 2^41, denominator below 2^32) never rounds up
// to the next integer, and it vectorises where integer division does not.
template <typename Acc>
uint16_t Quotient(Acc num, uint32_t scale, Acc den) {
  if constexpr (sizeof(Acc) == 4) {
    return static_cast<uint16_t>(static_cast<double>(num) * scale / static_cast<double>(den));
  } else {
    return static_cast<uint16_t>(num * scale / den);
  }
}

// One source row (interleaved, margins included) into one planar
// intermediate row.
template <typename Acc>
void HorizontalRow(const Kernel& k, const uint8_t* source, uint8_t* const rowPlanes[4], uint8_t* const out[4],
                   TapSums<Acc>& sums) {
  const int64_t span = sums.n + 2 * k.margin;
  for (int64_t x = 0; x < span; ++x) {
    for (int64_t c = 0; c < 4; ++c) rowPlanes[c][x] = source[x * 4 + c];
  }
  SumTaps(k, rowPlanes, 1, sums);
  for (int64_t x = 0; x < sums.n; ++x) {
    // No colour weight leaves the pixel clear, alpha included; the colour
    // sums are 0 then too.
    const Acc q = sums.q[x];
    const Acc den = q == 0 ? 1 : q;
    for (int64_t c = 0; c < 3; ++c) out[c][x] = static_cast<uint8_t>(Quotient<Acc>(sums.s[c][x], 1, den));
    out[3][x] = q == 0 ? 0 : static_cast<uint8_t>(Quotient<Acc>(sums.a[x], 1, static_cast<Acc>(k.total)));
  }
}

// One block row from the intermediate rows starting at the row of tap 0.
template <typename Acc>
void VerticalRow(const Kernel& k, uint8_t* const planes[4], int64_t planeWidth, TapSums<Acc>& sums,
                 const uint16_t* unfiltered, uint16_t* block) {
  SumTaps(k, planes, planeWidth, sums);
  for (int64_t x = 0; x < sums.n; ++x) {
    uint16_t* pixel = block + x * 4;
    if (pixel[3] == 0) {
      std::memcpy(pixel, unfiltered + x * 4, 4 * sizeof(uint16_t));
      continue;
    }
    const Acc q = sums.q[x];
    if (q == 0) {
      std::memset(pixel, 0, 4 * sizeof(uint16_t));
      continue;
    }
    for (int64_t c = 0; c < 3; ++c) pixel[c] = Quotient<Acc>(sums.s[c][x], 257, q);
    pixel[3] = Quotient<Acc>(sums.a[x], 257, static_cast<Acc>(k.total));
  }
}

// Either the lanes' float rows or the integer passes' byte planes and sums.
struct BlurBuffers {
  PixelBuffer intermediate;
  PixelBuffer rowPlanes;
  PixelBuffer sums;
};

constexpr int64_t kCacheLine = 64;
constexpr int64_t kLineFloats = kCacheLine / int64_t{sizeof(float)};

// Loads of whole vectors from the start of a line do not straddle two.
float* OnCacheLine(uint8_t* bytes) {
  const auto at = reinterpret_cast<uintptr_t>(bytes);
  return reinterpret_cast<float*>(bytes + (kCacheLine - at % kCacheLine) % kCacheLine);
}

// 32-bit sums hold up to 66051 taps.
bool NarrowSums(const Kernel& k) { return 2 * k.margin + 1 <= 66051; }

bool AllocateBuffers(const Kernel& k, bool lanes, int64_t w, int64_t h, BlurBuffers& buffers) {
  if (lanes) {
    const int64_t taps = k.last - k.first + 1;
    // Room to start both on a cache line: one row more, one line more.
    return buffers.intermediate.Allocate(4 * LaneBlurPlaneWidth(w), h + taps, sizeof(float)) &&
           buffers.rowPlanes.Allocate(LaneBlurScratchFloats(w, taps) + kLineFloats, 1, sizeof(float));
  }
  const int64_t accBytes = NarrowSums(k) ? 4 : 8;
  return buffers.intermediate.Allocate(w, h + 2 * k.margin, 4) && buffers.rowPlanes.Allocate(w + 2 * k.margin, 1, 4) &&
         buffers.sums.Allocate(w, 5, accBytes);
}

HRESULT ReportRow(IDrawSurface* surface, bool reportProgress, int64_t y, int64_t rows, double start) {
  if (!reportProgress) return S_OK;
  const HRESULT progress = surface->Progress(static_cast<float>((double(y) / double(rows) + start) * 0.5));
  return FAILED(progress) ? progress : S_OK;
}

// The passes in vector lanes, for kernels whose sums stay exact in floats.
HRESULT LanePasses(IDrawSurface* surface, FilterBlock* block, const Kernel& k, const PixelBuffer& source,
                   BlurBuffers& buffers, const uint16_t* unfiltered, bool reportProgress) {
  const int64_t w = RectWidth(block->area);
  const int64_t h = RectHeight(block->area);
  const int64_t rows = h + 2 * k.margin;
  const int64_t stride = (w + 2 * k.margin) * 4;
  const int64_t taps = k.last - k.first + 1;
  std::vector<float> weights(static_cast<size_t>(taps));
  std::vector<float> shares(static_cast<size_t>(taps));
  for (int64_t i = 0; i < taps; ++i) {
    weights[static_cast<size_t>(i)] = k.weights[static_cast<size_t>(k.first + i)];
    shares[static_cast<size_t>(i)] = weights[static_cast<size_t>(i)] / 255.0f;
  }
  const LaneTaps laneTaps = {weights.data(), shares.data(), taps, static_cast<float>(k.total)};
  float* intermediate = OnCacheLine(buffers.intermediate.bytes());
  float* scratch = OnCacheLine(buffers.rowPlanes.bytes());
  const int64_t rowFloats = 4 * LaneBlurPlaneWidth(w);
  // Only the rows some tap of a block row reaches are filtered.
  for (int64_t y = 0; y < rows; ++y) {
    const int64_t at = y - k.first;
    if (at >= 0 && at < h + taps - 1) {
      LaneBlurRow(laneTaps, source.bytes() + y * stride + k.first * 4, w, scratch, intermediate + at * rowFloats);
    }
    const HRESULT progress = ReportRow(surface, reportProgress, y, rows, 0.0);
    if (FAILED(progress)) return progress;
  }
  // Bands of block rows, so a column strip's taps stay in the cache.
  constexpr int64_t kBand = 16;
  for (int64_t top = 0; top < h; top += kBand) {
    const int64_t bottom = std::min(h, top + kBand);
    LaneBlurColumns(laneTaps, intermediate, w, top, bottom, BlockPixels(block), unfiltered);
    for (int64_t y = top; y < bottom; ++y) {
      const HRESULT progress = ReportRow(surface, reportProgress, y, h, 1.0);
      if (FAILED(progress)) return progress;
    }
  }
  return S_OK;
}

// The integer passes, for kernels too heavy for the lanes.
template <typename Acc>
HRESULT BlurPasses(IDrawSurface* surface, FilterBlock* block, const Kernel& k, const PixelBuffer& source,
                   BlurBuffers& buffers, const PixelBuffer& unfiltered, bool reportProgress) {
  const int64_t w = RectWidth(block->area);
  const int64_t h = RectHeight(block->area);
  const int64_t rows = h + 2 * k.margin;
  const int64_t span = w + 2 * k.margin;
  const int64_t stride = span * 4;
  TapSums<Acc> sums(buffers.sums, w);
  uint8_t* rowPlanes[4];
  uint8_t* planes[4];
  for (int64_t c = 0; c < 4; ++c) {
    rowPlanes[c] = buffers.rowPlanes.bytes() + c * span;
    planes[c] = buffers.intermediate.bytes() + c * w * rows;
  }
  for (int64_t y = 0; y < rows; ++y) {
    uint8_t* out[4];
    for (int64_t c = 0; c < 4; ++c) out[c] = planes[c] + y * w;
    HorizontalRow<Acc>(k, source.bytes() + y * stride, rowPlanes, out, sums);
    const HRESULT progress = ReportRow(surface, reportProgress, y, rows, 0.0);
    if (FAILED(progress)) return progress;
  }
  for (int64_t y = 0; y < h; ++y) {
    uint8_t* from[4];
    for (int64_t c = 0; c < 4; ++c) from[c] = planes[c] + y * w;
    VerticalRow<Acc>(k, from, w, sums, unfiltered.data() + y * w * 4, BlockPixels(block) + y * w * 4);
    const HRESULT progress = ReportRow(surface, reportProgress, y, h, 1.0);
    if (FAILED(progress)) return progress;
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
  if (!source.Allocate(w + 2 * margin, h + 2 * margin, 4)) return E_OUTOFMEMORY;
  Kernel kernel;
  MakeKernel(width, kernel);
  const bool lanes = kernel.total <= kLaneBlurMaxTotal;
  BlurBuffers buffers;
  PixelBuffer unfiltered;
  if (!AllocateBuffers(kernel, lanes, w, h, buffers) || !unfiltered.Allocate(w, h)) return E_OUTOFMEMORY;
  // Past the allocations the margin is small enough for a rectangle.
  HRESULT read =
      ReadInto(surface, GrownRect(block->area, static_cast<int32_t>(margin)), kBlockPixels32, source.bytes());
  if (read != S_OK) return ResultWithoutCommit(read);
  // Pixels without coverage come back at the document's own depth; a block
  // covered throughout needs no second reading.
  const uint16_t* pixels = BlockPixels(block);
  bool uncovered = false;
  for (int64_t n = 0; n < w * h && !uncovered; ++n) uncovered = pixels[n * 4 + 3] == 0;
  if (uncovered) {
    read = ReadSource(surface, block->area, kBlockPixels64, unfiltered);
    if (read != S_OK) return ResultWithoutCommit(read);
  }
  const HRESULT blurred =
      lanes ? LanePasses(surface, block, kernel, source, buffers, uncovered ? unfiltered.data() : nullptr, reportProgress)
      : NarrowSums(kernel) ? BlurPasses<uint32_t>(surface, block, kernel, source, buffers, unfiltered, reportProgress)
                           : BlurPasses<uint64_t>(surface, block, kernel, source, buffers, unfiltered, reportProgress);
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
