#include "plugins/colorfilters/GaussianBlurLanes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "plugins/colorfilters/GaussianBlurLanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace blur_lanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using VF = hn::Vec<DF>;
using DI = hn::RebindToSigned<DF>;
using D8 = hn::Rebind<uint8_t, DF>;
using D16 = hn::Rebind<uint16_t, DF>;
using D64 = hn::ScalableTag<uint64_t>;

// Lanes of neighbouring columns summed side by side, so that the chains of
// adds of one lane do not wait on each other.
constexpr size_t kChunks = 2;

struct Sums {
  VF q, a, s0, s1, s2;
};

// The sums over the taps for kN vectors of lanes from at; tap i lies
// i * tapStep floats on, plane c at c * planeStride. The colour weight
// floor(k a / 255) is floor((k a + 0.5) / 255): the fraction stays 0.5 / 255
// away from an integer, far beyond the error of a * (k / 255).
template <size_t kN>
HWY_INLINE void SumTaps(const LaneTaps& taps, const float* at, int64_t tapStep, int64_t planeStride, Sums (&sums)[kN]) {
  const DF df;
  const size_t lanes = hn::Lanes(df);
  const VF bias = hn::Set(df, 0.5f / 255.0f);
  for (Sums& s : sums) s = {hn::Zero(df), hn::Zero(df), hn::Zero(df), hn::Zero(df), hn::Zero(df)};
  for (int64_t i = 0; i < taps.count; ++i) {
    const float* tap = at + i * tapStep;
    const VF weight = hn::Set(df, taps.weights[i]);
    const VF share = hn::Set(df, taps.shares[i]);
    for (size_t n = 0; n < kN; ++n) {
      const float* p = tap + n * lanes;
      const VF alpha = hn::LoadU(df, p + 3 * planeStride);
      const VF w = hn::Floor(hn::MulAdd(alpha, share, bias));
      sums[n].q = hn::Add(sums[n].q, w);
      sums[n].a = hn::MulAdd(alpha, weight, sums[n].a);
      sums[n].s0 = hn::MulAdd(w, hn::LoadU(df, p), sums[n].s0);
      sums[n].s1 = hn::MulAdd(w, hn::LoadU(df, p + planeStride), sums[n].s1);
      sums[n].s2 = hn::MulAdd(w, hn::LoadU(df, p + 2 * planeStride), sums[n].s2);
    }
  }
}

// floor(n / d) for integers n below 2^24 and d of 1 to 65280 with a quotient
// below 257, from r = 1 / d rounded. The estimate less 2^-13 lies in
// [floor - 1, floor), so one step up mends it; every product is exact.
struct Quotient {
  VF value, remainder;
};
HWY_INLINE Quotient Divide(VF n, VF d, VF r) {
  const DF df;
  VF t = hn::Floor(hn::MulAdd(n, r, hn::Set(df, -1.0f / 8192.0f)));
  VF rem = hn::NegMulAdd(t, d, n);
  const auto up = hn::Ge(rem, d);
  t = hn::IfThenElse(up, hn::Add(t, hn::Set(df, 1.0f)), t);
  rem = hn::IfThenElse(up, hn::Sub(rem, d), rem);
  return {t, rem};
}

// floor(n * 257 / d) for n up to 255 d: 257 floor(n / d) plus the quotient of
// 257 times the remainder, which stays below 2^24.
HWY_INLINE VF Divide257(VF n, VF d, VF r) {
  const DF df;
  const VF k257 = hn::Set(df, 257.0f);
  const Quotient whole = Divide(n, d, r);
  return hn::MulAdd(whole.value, k257, Divide(hn::Mul(whole.remainder, k257), d, r).value);
}

void Row(const LaneTaps& taps, const uint8_t* source, int64_t width, float* scratch, float* row) {
  const DF df;
  const DI di;
  const D8 d8;
  const int64_t lanes = static_cast<int64_t>(hn::Lanes(df));
  const int64_t planeWidth = LaneBlurPlaneWidth(width);
  const int64_t scratchWidth = planeWidth + taps.count - 1;
  const int64_t span = width + taps.count - 1;
  // The row split into four planes of floats; the lanes past it are 0.
  int64_t x = 0;
  for (; x + lanes <= span; x += lanes) {
    hn::Vec<D8> c[4];
    hn::LoadInterleaved4(d8, source + x * 4, c[0], c[1], c[2], c[3]);
    for (int64_t k = 0; k < 4; ++k) {
      hn::StoreU(hn::ConvertTo(df, hn::PromoteTo(di, c[k])), df, scratch + k * scratchWidth + x);
    }
  }
  for (; x < span; ++x) {
    for (int64_t k = 0; k < 4; ++k) scratch[k * scratchWidth + x] = source[x * 4 + k];
  }
  for (int64_t k = 0; k < 4; ++k) std::fill(scratch + k * scratchWidth + span, scratch + (k + 1) * scratchWidth, 0.0f);

  const VF one = hn::Set(df, 1.0f);
  const VF total = hn::Set(df, taps.total);
  const VF byTotal = hn::Div(one, total);
  const auto finish = [&](const Sums& s, int64_t at) {
    // No colour weight leaves the pixel clear, alpha included.
    const VF d = hn::Max(s.q, one);
    const VF r = hn::Div(one, d);
    hn::StoreU(Divide(s.s0, d, r).value, df, row + at);
    hn::StoreU(Divide(s.s1, d, r).value, df, row + planeWidth + at);
    hn::StoreU(Divide(s.s2, d, r).value, df, row + 2 * planeWidth + at);
    const VF alpha = Divide(s.a, total, byTotal).value;
    hn::StoreU(hn::IfThenZeroElse(hn::Eq(s.q, hn::Zero(df)), alpha), df, row + 3 * planeWidth + at);
  };
  x = 0;
  for (; x + lanes * static_cast<int64_t>(kChunks) <= planeWidth && x < width; x += lanes * kChunks) {
    Sums sums[kChunks];
    SumTaps(taps, scratch + x, 1, scratchWidth, sums);
    for (size_t n = 0; n < kChunks; ++n) finish(sums[n], x + static_cast<int64_t>(n) * lanes);
  }
  for (; x < width; x += lanes) {
    Sums sums[1];
    SumTaps(taps, scratch + x, 1, scratchWidth, sums);
    finish(sums[0], x);
  }
}

// Stores the count pixels of one vector of lanes; those without coverage
// take their unfiltered value.
HWY_INLINE void StorePixels(const VF (&channel)[4], int64_t count, uint16_t* block, const uint16_t* unfiltered) {
  const DF df;
  const DI di;
  const D16 d16;
  const int64_t lanes = static_cast<int64_t>(hn::Lanes(df));
  hn::Vec<D16> c[4];
  for (int k = 0; k < 4; ++k) c[k] = hn::DemoteTo(d16, hn::ConvertTo(di, channel[k]));
  if (count == lanes && unfiltered == nullptr) {
    hn::StoreInterleaved4(c[0], c[1], c[2], c[3], d16, block);
    return;
  }
  HWY_ALIGN uint16_t pixels[4 * HWY_MAX_BYTES / sizeof(float)];
  hn::StoreInterleaved4(c[0], c[1], c[2], c[3], d16, pixels);
  if (unfiltered == nullptr) {
    std::memcpy(block, pixels, static_cast<size_t>(count) * 4 * sizeof(uint16_t));
    return;
  }
  for (int64_t x = 0; x < count; ++x) {
    uint16_t* pixel = block + x * 4;
    const uint16_t* from = pixel[3] == 0 ? unfiltered + x * 4 : pixels + x * 4;
    std::memcpy(pixel, from, 4 * sizeof(uint16_t));
  }
}

void Columns(const LaneTaps& taps, const float* rows, int64_t width, int64_t first, int64_t last, uint16_t* block,
             const uint16_t* unfiltered) {
  const DF df;
  const int64_t lanes = static_cast<int64_t>(hn::Lanes(df));
  const int64_t planeWidth = LaneBlurPlaneWidth(width);
  const int64_t rowFloats = 4 * planeWidth;
  const VF one = hn::Set(df, 1.0f);
  const VF total = hn::Set(df, taps.total);
  const VF byTotal = hn::Div(one, total);
  const auto finish = [&](const Sums& s, int64_t y, int64_t x) {
    if (x >= width) return;
    const VF d = hn::Max(s.q, one);
    const VF r = hn::Div(one, d);
    const VF alpha = hn::IfThenZeroElse(hn::Eq(s.q, hn::Zero(df)), Divide257(s.a, total, byTotal));
    const VF channel[4] = {Divide257(s.s0, d, r), Divide257(s.s1, d, r), Divide257(s.s2, d, r), alpha};
    const int64_t at = (y * width + x) * 4;
    StorePixels(channel, std::min(lanes, width - x), block + at, unfiltered == nullptr ? nullptr : unfiltered + at);
  };
  // Column strips down the rows: a strip's taps stay in the first-level cache.
  int64_t x = 0;
  for (; x + lanes * static_cast<int64_t>(kChunks) <= planeWidth && x < width; x += lanes * kChunks) {
    for (int64_t y = first; y < last; ++y) {
      Sums sums[kChunks];
      SumTaps(taps, rows + y * rowFloats + x, rowFloats, planeWidth, sums);
      for (size_t n = 0; n < kChunks; ++n) finish(sums[n], y, x + static_cast<int64_t>(n) * lanes);
    }
  }
  for (; x < width; x += lanes) {
    for (int64_t y = first; y < last; ++y) {
      Sums sums[1];
      SumTaps(taps, rows + y * rowFloats + x, rowFloats, planeWidth, sums);
      finish(sums[0], y, x);
    }
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace blur_lanes
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace blur_lanes {
HWY_EXPORT(Row);
HWY_EXPORT(Columns);
}  // namespace blur_lanes

int64_t LaneBlurPlaneWidth(int64_t width) {
  // Whole vectors of 16 floats past the width, and one more so that the
  // rows of a column strip do not all fall into the same cache sets.
  return (width + 15) / 16 * 16 + 16;
}

int64_t LaneBlurScratchFloats(int64_t width, int64_t taps) { return 4 * (LaneBlurPlaneWidth(width) + taps - 1); }

void LaneBlurRow(const LaneTaps& taps, const uint8_t* source, int64_t width, float* scratch, float* row) {
  HWY_DYNAMIC_DISPATCH(blur_lanes::Row)(taps, source, width, scratch, row);
}

void LaneBlurColumns(const LaneTaps& taps, const float* rows, int64_t width, int64_t first, int64_t last,
                     uint16_t* block, const uint16_t* unfiltered) {
  HWY_DYNAMIC_DISPATCH(blur_lanes::Columns)(taps, rows, width, first, last, block, unfiltered);
}
#endif  // HWY_ONCE
