#include "plugins/colorfilters/AffineResample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "plugins/colorfilters/SourceRead.h"

namespace {

constexpr double kFixedOne = 4294967296.0;

// A 32.32 number of a double; false when it would not fit.
bool ToFixed(double value, int64_t* fixed) {
  const double scaled = value * kFixedOne;
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) return false;
  *fixed = static_cast<int64_t>(scaled);
  return true;
}

// Whether every 32.32 position of the walk over a w x h block fits in 64
// bits: positions are linear in row and column, so they lie between those at
// the corners, one step past the last row and column included.
bool WalkFits(const int64_t start[2], const int64_t stepX[2], const int64_t stepY[2], int64_t w, int64_t h) {
  for (int axis = 0; axis < 2; ++axis) {
    for (const int64_t r : {int64_t{0}, h}) {
      for (const int64_t c : {int64_t{0}, w}) {
        int64_t down = 0, across = 0, at = 0;
        if (__builtin_mul_overflow(r, stepY[axis], &down) || __builtin_mul_overflow(c, stepX[axis], &across) ||
            __builtin_add_overflow(start[axis], down, &at) || __builtin_add_overflow(at, across, &at)) {
          return false;
        }
      }
    }
  }
  return true;
}

int64_t FloorMod(int64_t value, int64_t period) {
  const int64_t r = value % period;
  return r < 0 ? r + period : r;
}

// Source pixels held over rect, rows without padding.
struct HeldRows {
  const uint16_t* pixels = nullptr;
  RECT rect{};
};

// One axis of the read: the span the corners can reach, in cell coordinates.
struct Span {
  int64_t first;
  int64_t last;
};

// Where wrapped corners of the reach [lo, hi] land in [start, start + size):
// one piece when the reach does not cross a seam, else the whole period.
Span WrappedSpan(int64_t lo, int64_t hi, int64_t start, int64_t size) {
  if (hi - lo + 1 >= size) return {start, start + size - 1};
  const int64_t first = start + FloorMod(lo - start, size);
  const int64_t last = first + (hi - lo);
  if (last >= start + size) return {start, start + size - 1};
  return {first, last};
}

}  // namespace

namespace {

// The corners' 8-bit colour weights (each at most 256) and the bilinear alpha.
struct BilinearWeights {
  uint32_t w00, w10, w01, w11, total, alpha;
};

__attribute__((always_inline)) inline BilinearWeights Weigh(uint32_t a00, uint32_t a10, uint32_t a01, uint32_t a11,
                                                            uint32_t fx, uint32_t fy) {
  const uint32_t u = 32768 - fx;
  const uint32_t v = 32768 - fy;
  BilinearWeights b;
  b.w00 = (((a00 * u) >> 15) * v) >> 23;
  b.w10 = (((a10 * fx) >> 15) * v) >> 23;
  b.w01 = (((a01 * u) >> 15) * fy) >> 23;
  b.w11 = (((a11 * fx) >> 15) * fy) >> 23;
  b.total = b.w00 + b.w10 + b.w01 + b.w11;
  b.alpha = ((((a00 * u + a10 * fx) >> 15) * v) + (((a01 * u + a11 * fx) >> 15) * fy)) >> 15;
  return b;
}

}  // namespace

void SampleBilinear(const uint16_t* c00, const uint16_t* c10, const uint16_t* c01, const uint16_t* c11, uint32_t fx,
                    uint32_t fy, uint16_t* out) {
  const uint32_t u = 32768 - fx;
  const uint32_t v = 32768 - fy;
  const uint32_t a00 = c00[3], a10 = c10[3], a01 = c01[3], a11 = c11[3];
  const auto [w00, w10, w01, w11, total, alpha] = Weigh(a00, a10, a01, a11, fx, fy);
  if (total != 0) {
    for (int k = 0; k < 3; ++k) out[k] = static_cast<uint16_t>((w00 * c00[k] + w10 * c10[k] + w01 * c01[k] + w11 * c11[k]) / total);
    out[3] = static_cast<uint16_t>(alpha);
    return;
  }
  // Alphas too faint for 8-bit weights still carry their colour: weigh by the
  // full products, so faint pixels of 16-bit documents are not erased.
  const uint64_t p00 = uint64_t{a00} * u * v, p10 = uint64_t{a10} * fx * v;
  const uint64_t p01 = uint64_t{a01} * u * fy, p11 = uint64_t{a11} * fx * fy;
  const uint64_t sum = p00 + p10 + p01 + p11;
  if (alpha == 0 || sum == 0) {
    std::memset(out, 0, 4 * sizeof(uint16_t));
    return;
  }
  for (int k = 0; k < 3; ++k) out[k] = static_cast<uint16_t>((p00 * c00[k] + p10 * c10[k] + p01 * c01[k] + p11 * c11[k]) / sum);
  out[3] = static_cast<uint16_t>(alpha);
}

namespace {

// 1 / t for t = 1..1024. For n < 2^26, n x (1 / t) lies within 2^-36 of
// n / t, and a quotient that is not whole lies at least 1/1024 below the
// next integer, so adding 2^-20 and truncating gives floor(n / t) exactly.
const std::array<double, 1025> kReciprocals = [] {
  std::array<double, 1025> r{};
  for (size_t t = 1; t < r.size(); ++t) r[t] = 1.0 / static_cast<double>(t);
  return r;
}();

// The four channels of a pixel, in the compiler's vector types.
using U16x4 = uint16_t __attribute__((vector_size(8)));
using I32x4 = int32_t __attribute__((vector_size(16)));
using F64x4 = double __attribute__((vector_size(32)));

__attribute__((always_inline)) inline I32x4 Channels(const uint16_t* p) {
  U16x4 v;
  std::memcpy(&v, p, sizeof v);
  return __builtin_convertvector(v, I32x4);
}

// SampleBilinear with its divisions as multiplies. The weights' total is at
// most 1024 and a channel's sum below 2^26.
__attribute__((always_inline)) inline void SampleFast(const uint16_t* c00, const uint16_t* c10, const uint16_t* c01,
                                                      const uint16_t* c11, uint32_t fx, uint32_t fy, uint16_t* out) {
  const BilinearWeights b = Weigh(c00[3], c10[3], c01[3], c11[3], fx, fy);
  if (b.total == 0) {
    // Clear where the weights are: the plain sampler answers nothing at
    // alpha 0 and weighs faint colours by their full products otherwise.
    if (b.alpha == 0) {
      std::memset(out, 0, 4 * sizeof(uint16_t));
    } else {
      SampleBilinear(c00, c10, c01, c11, fx, fy, out);
    }
    return;
  }
  const I32x4 sums = Channels(c00) * static_cast<int32_t>(b.w00) + Channels(c10) * static_cast<int32_t>(b.w10) +
                     Channels(c01) * static_cast<int32_t>(b.w01) + Channels(c11) * static_cast<int32_t>(b.w11);
  I32x4 quotients =
      __builtin_convertvector(__builtin_convertvector(sums, F64x4) * kReciprocals[b.total] + 0x1p-20, I32x4);
  quotients[3] = static_cast<int32_t>(b.alpha);
  const U16x4 pixel = __builtin_convertvector(quotients, U16x4);
  std::memcpy(out, &pixel, sizeof pixel);
}

}  // namespace

void SampleBilinearFast(const uint16_t* c00, const uint16_t* c10, const uint16_t* c01, const uint16_t* c11,
                        uint32_t fx, uint32_t fy, uint16_t* out) {
  SampleFast(c00, c10, c01, c11, fx, fy, out);
}

namespace {

// plain: every pixel by the general corner walk and SampleBilinear.
__attribute__((target_clones("avx2", "default"))) HRESULT Resample(IDrawSurface* surface, FilterBlock* block,
                                                                   const Matrix2D& forward, int32_t mode,
                                                                   const uint16_t fill[4], bool plain) {
  Matrix2D inverse = forward;
  if (!inverse.Invert()) return E_FAIL;
  int64_t stepX[2], stepY[2], start[2];
  double startX = 0.0, startY = 0.0;
  const RECT& area = block->area;
  inverse.Transform(&startX, &startY, area.left, area.top);
  if (!ToFixed(inverse.m[0][0], &stepX[0]) || !ToFixed(inverse.m[1][0], &stepX[1]) ||
      !ToFixed(inverse.m[0][1], &stepY[0]) || !ToFixed(inverse.m[1][1], &stepY[1]) || !ToFixed(startX, &start[0]) ||
      !ToFixed(startY, &start[1])) {
    return E_FAIL;
  }
  const int64_t w = RectWidth(area);
  const int64_t h = RectHeight(area);
  if (w <= 0 || h <= 0) return S_OK;
  if (!WalkFits(start, stepX, stepY, w, h)) return E_FAIL;
  int32_t imageWidth = 0, imageHeight = 0;
  if (!CanvasSize(surface, &imageWidth, &imageHeight)) return S_FALSE;
  const RECT reach = inverse.TransformRect(area);
  const RECT clip = {std::max<int32_t>(reach.left, 0), std::max<int32_t>(reach.top, 0),
                     std::min<int32_t>(reach.right, imageWidth), std::min<int32_t>(reach.bottom, imageHeight)};
  const bool wraps = mode == kFillWrapAround || mode == kFillTiled;
  const RECT& bounds = block->bounds;
  const int64_t boundsWidth = RectWidth(bounds);
  const int64_t boundsHeight = RectHeight(bounds);
  if (wraps && (boundsWidth <= 0 || boundsHeight <= 0)) return E_FAIL;
  // Only the source the block can reach is read; truncation, floor and the
  // fixed-point steps differ by at most a pixel, hence the margin of one.
  Span xs{clip.left, int64_t{clip.right} + 1};
  Span ys{clip.top, int64_t{clip.bottom} + 1};
  if (wraps) {
    xs = WrappedSpan(int64_t{reach.left} - 1, int64_t{reach.right} + 1, bounds.left, boundsWidth);
    ys = WrappedSpan(int64_t{reach.top} - 1, int64_t{reach.bottom} + 1, bounds.top, boundsHeight);
  }
  // What the plain walk reads: the reach and the block's own area.
  const RECT generalRead = {int32_t(std::min<int64_t>(xs.first, area.left)),
                            int32_t(std::min<int64_t>(ys.first, area.top)),
                            int32_t(std::max<int64_t>(xs.last + 1, area.right)),
                            int32_t(std::max<int64_t>(ys.last + 1, area.bottom))};
  // Unless what lies outside is the original picture, the block's own area
  // need not be read: away from 100 % it lies far from what the block
  // reaches, and their bounding box grows to much of the image, and a
  // block that reaches nothing of the image needs no read at all. Such
  // blocks are read band by band (below).
  const bool banded = !plain && !wraps && mode != kFillLeaveOriginal;
  // The fast path takes pixels whose four corners all lie inside the clip,
  // where every corner is a plain read and the fill mode plays no part, and
  // pixels whose four corners are all the fill: four equal corners sample
  // to themselves (nothing at alpha 0) whatever the fractions.
  const bool interior = !plain && !wraps;
  const bool filled = interior && mode != kFillLeaveOriginal;
  uint16_t fillSample[4];
  SampleBilinear(fill, fill, fill, fill, 0, 0, fillSample);
  // Every block pixel from the source held, where every corner the block
  // reads lies.
  auto sampleBlock = [&](const HeldRows& held) __attribute__((always_inline)) {
    const int64_t heldWidth = RectWidth(held.rect);
    const int64_t rowStep = heldWidth * 4;
    uint16_t* out = BlockPixels(block);
    int64_t rowX = start[0], rowY = start[1];
    for (int64_t r = 0; r < h; ++r, rowX += stepY[0], rowY += stepY[1]) {
      int64_t sx = rowX, sy = rowY;
      for (int64_t c = 0; c < w; ++c, sx += stepX[0], sy += stepX[1], out += 4) {
        const int64_t x = sx >> 32;
        const int64_t y = sy >> 32;
        const auto fx = static_cast<uint32_t>(static_cast<uint64_t>(sx) & 0xFFFFFFFFu) >> 17;
        const auto fy = static_cast<uint32_t>(static_cast<uint64_t>(sy) & 0xFFFFFFFFu) >> 17;
        if (interior && x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) {
          const uint16_t* c00 = held.pixels + (y - held.rect.top) * rowStep + (x - held.rect.left) * 4;
          SampleFast(c00, c00 + 4, c00 + rowStep, c00 + rowStep + 4, fx, fy, out);
          continue;
        }
        if (filled && (x + 1 < clip.left || x > clip.right || y + 1 < clip.top || y > clip.bottom)) {
          std::memcpy(out, fillSample, sizeof fillSample);
          continue;
        }
        auto readPixel = [&](int64_t px, int64_t py) {
          px = std::clamp<int64_t>(px - held.rect.left, 0, heldWidth - 1);
          py = std::clamp<int64_t>(py - held.rect.top, 0, RectHeight(held.rect) - 1);
          return held.pixels + (py * heldWidth + px) * 4;
        };
        const uint16_t* corners[4];
        for (int q = 0; q < 4; ++q) {
          const int64_t cx = x + (q & 1);
          const int64_t cy = y + (q >> 1);
          if (wraps) {
            corners[q] = readPixel(bounds.left + FloorMod(cx - bounds.left, boundsWidth),
                                   bounds.top + FloorMod(cy - bounds.top, boundsHeight));
          } else if (cx >= clip.left && cx <= clip.right && cy >= clip.top && cy <= clip.bottom) {
            corners[q] = readPixel(cx, cy);
          } else {
            corners[q] = mode == kFillLeaveOriginal ? readPixel(area.left + c, area.top + r) : fill;
          }
        }
        SampleBilinear(corners[0], corners[1], corners[2], corners[3], fx, fy, out);
      }
    }
  };
  if (!banded) {
    HeldRows held;
    held.rect = generalRead;
    PixelBuffer source;
    const HRESULT read = ReadSource(surface, held.rect, kBlockPixels64, source);
    if (read != S_OK) return read;
    held.pixels = source.data();
    sampleBlock(held);
    return S_OK;
  }
  // Nothing to change where the plain walk's read would miss the image.
  if (MissesImage(generalRead, imageWidth, imageHeight)) return S_FALSE;
  // Zoomed in, a block samples less source than it has pixels, and one read
  // of what the clip holds (right and bottom edges included) costs less
  // than finding and reading bands.
  if (std::fabs(inverse.m[0][0] * inverse.m[1][1] - inverse.m[0][1] * inverse.m[1][0]) < 1.0) {
    HeldRows held;
    PixelBuffer source;
    if (clip.left <= clip.right && clip.top <= clip.bottom) {
      // A read wholly past the image's right or bottom edge would miss it;
      // one more column or row inside keeps it whole.
      held.rect = {std::min(clip.left, imageWidth - 1), std::min(clip.top, imageHeight - 1), clip.right + 2,
                   clip.bottom + 2};
      const HRESULT read = ReadSource(surface, held.rect, kBlockPixels64, source);
      if (read != S_OK) return read;
      held.pixels = source.data();
    }
    sampleBlock(held);
    return S_OK;
  }
  // Band by band of eight pixel rows, each band reading only the columns
  // its pixels' corners reach: a turned block's bounding box holds nearly
  // twice the source it samples. The rows whose corners can lie in the clip
  // (right and bottom edges included) are first..last; positions are linear
  // in the block's rows and columns, so its four corner pixels bound them.
  constexpr int kBandShift = 3;
  int64_t low = INT64_MAX, high = INT64_MIN;
  for (const int64_t r : {int64_t{0}, h - 1}) {
    for (const int64_t c : {int64_t{0}, w - 1}) {
      const int64_t y = (start[1] + r * stepY[1] + c * stepX[1]) >> 32;
      low = std::min(low, y);
      high = std::max(high, y);
    }
  }
  const int64_t first = std::max<int64_t>(low, int64_t{clip.top} - 1);
  const int64_t last = std::min<int64_t>(high, clip.bottom);
  const size_t bandCount = first <= last ? size_t((last - first) >> kBandShift) + 1 : 0;
  std::vector<int64_t> bandLeft(bandCount, INT64_MAX), bandRight(bandCount, INT64_MIN);
  // Along a block row both coordinates are monotonic, so the pixels of one
  // band form a run whose ends hold its extreme columns; each run's end is
  // found by halving. Bands -1 and bandCount stand for the rows outside.
  auto bandOf = [&](int64_t sy) {
    const int64_t y = sy >> 32;
    return y < first ? int64_t{-1} : y > last ? int64_t(bandCount) : (y - first) >> kBandShift;
  };
  for (int64_t r = 0; r < h; ++r) {
    const int64_t rowX = start[0] + r * stepY[0];
    const int64_t rowY = start[1] + r * stepY[1];
    for (int64_t c = 0; c < w;) {
      const int64_t band = bandOf(rowY + c * stepX[1]);
      int64_t end = c;
      for (int64_t span = w - 1 - c; span > 0; span /= 2) {
        while (end + span < w && bandOf(rowY + (end + span) * stepX[1]) == band) end += span;
      }
      if (band >= 0 && band < int64_t(bandCount)) {
        const int64_t x0 = (rowX + c * stepX[0]) >> 32, x1 = (rowX + end * stepX[0]) >> 32;
        bandLeft[size_t(band)] = std::min({bandLeft[size_t(band)], x0, x1});
        bandRight[size_t(band)] = std::max({bandRight[size_t(band)], x0, x1});
      }
      c = end + 1;
    }
  }
  std::vector<RECT> bands(bandCount, RECT{0, 0, 0, 0});
  HeldRows held;
  int64_t largest = 0;
  for (size_t band = 0; band < bandCount; ++band) {
    const int64_t top = first + (int64_t(band) << kBandShift);
    RECT rect = {int32_t(std::max<int64_t>(bandLeft[band], clip.left)), int32_t(std::max<int64_t>(top, clip.top)),
                 int32_t(std::min<int64_t>(bandRight[band] + 1, clip.right) + 1),
                 int32_t(std::min<int64_t>(top + (1 << kBandShift) + 1, int64_t{clip.bottom} + 1))};
    if (rect.left >= rect.right || rect.top >= rect.bottom) continue;
    // A read wholly past the image's right or bottom edge would miss it;
    // one more column or row inside keeps it whole.
    rect.left = std::min(rect.left, imageWidth - 1);
    rect.top = std::min(rect.top, imageHeight - 1);
    bands[band] = rect;
    held.rect = largest == 0 ? rect
                             : RECT{std::min(held.rect.left, rect.left), std::min(held.rect.top, rect.top),
                                    std::max(held.rect.right, rect.right), std::max(held.rect.bottom, rect.bottom)};
    largest = std::max(largest, RectWidth(rect) * RectHeight(rect));
  }
  // The bands land in one buffer over their bounding box, so the sampler
  // addresses it as the plain read; only what the bands cover is written.
  PixelBuffer source, scratch;
  if (largest > 0) {
    if (!source.Allocate(RectWidth(held.rect), RectHeight(held.rect)) || !scratch.Allocate(largest, 1)) {
      return E_OUTOFMEMORY;
    }
    held.pixels = source.data();
    for (const RECT& rect : bands) {
      if (RectWidth(rect) <= 0) continue;
      const HRESULT read = ReadInto(surface, rect, kBlockPixels64, scratch.data());
      if (read != S_OK) return read;
      const int64_t width = RectWidth(rect);
      uint16_t* to =
          source.data() + ((rect.top - held.rect.top) * RectWidth(held.rect) + rect.left - held.rect.left) * 4;
      for (int64_t row = 0; row < RectHeight(rect); ++row, to += RectWidth(held.rect) * 4) {
        std::memcpy(to, scratch.data() + row * width * 4, size_t(width) * 8);
      }
    }
  }
  sampleBlock(held);
  return S_OK;
}

}  // namespace

HRESULT AffineResample(IDrawSurface* surface, FilterBlock* block, const Matrix2D& forward, int32_t mode,
                       const uint16_t fill[4]) {
  return Resample(surface, block, forward, mode, fill, false);
}

HRESULT AffineResamplePlain(IDrawSurface* surface, FilterBlock* block, const Matrix2D& forward, int32_t mode,
                            const uint16_t fill[4]) {
  return Resample(surface, block, forward, mode, fill, true);
}
