#include "plugins/colorfilters/Convolution3x3.h"

#include <cmath>

#include <immintrin.h>

#include "plugins/colorfilters/PixelMath.h"

namespace {

constexpr int kChannelOrder[4] = {2, 1, 0, 3};

// The exact path's constants: with every product and partial sum exact in
// double, centre x weight less the integer sum of the four edge neighbours
// is the sum the definition forms in kernel order.
struct CrossRow {
  double centre, scale, offset, low, high;
  uint16_t keep[4];
};

#define CORV_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))
// GCC 12 takes the undefined register behind the AVX-512 intrinsics for an
// uninitialised read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

CORV_AVX512 inline __m512i WidenedChannels(const uint16_t* p) {
  return _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
}

// Half of four pixels' channels (half 0 the first two pixels) as ConvolveCrossRow
// forms them, in its order and precision. The scale and offset go through
// the rounding forms, which the compiler never fuses into one multiply-add.
// Adding an offset of 0 changes no sum but -0 into 0, which truncates alike,
// so WithOffset false leaves it out.
template <bool WithOffset>
CORV_AVX512 inline __m256i CrossChannels(const CrossRow& k, __m512i centres, __m512i edges, int half) {
  constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  const __m512d c =
      _mm512_cvtepi32_pd(half == 0 ? _mm512_castsi512_si256(centres) : _mm512_extracti64x4_epi64(centres, 1));
  const __m512d e = _mm512_cvtepi32_pd(half == 0 ? _mm512_castsi512_si256(edges) : _mm512_extracti64x4_epi64(edges, 1));
  __m512d v = _mm512_sub_pd(_mm512_mul_pd(c, _mm512_set1_pd(k.centre)), e);
  v = _mm512_mul_round_pd(v, _mm512_set1_pd(k.scale), kNearest);
  if constexpr (WithOffset) v = _mm512_add_round_pd(v, _mm512_set1_pd(k.offset), kNearest);
  return _mm512_cvttpd_epi32(_mm512_min_pd(_mm512_max_pd(v, _mm512_set1_pd(k.low)), _mm512_set1_pd(k.high)));
}

// Four pixels a step with AVX-512, eight channels to a register of doubles;
// answers how many pixels it took.
template <bool WithOffset>
CORV_AVX512 int64_t ConvolveCrossQuads(const CrossRow& k, uint16_t* __restrict out, const uint16_t* __restrict row,
                                       int64_t stride, int64_t width) {
  const uint16_t* __restrict above = row - stride;
  const uint16_t* __restrict below = row + stride;
  __mmask16 written = 0;
  for (int c = 0; c < 16; ++c) written = static_cast<__mmask16>(written | (k.keep[c % 4] != 0 ? 0 : 1u << c));
  int64_t x = 0;
  for (; x + 4 <= width; x += 4) {
    const int64_t i = x * 4;
    const __m512i centres = WidenedChannels(row + i);
    const __m512i edges =
        _mm512_add_epi32(_mm512_add_epi32(WidenedChannels(above + i), WidenedChannels(row + i - 4)),
                         _mm512_add_epi32(WidenedChannels(row + i + 4), WidenedChannels(below + i)));
    const __m512i values =
        _mm512_inserti64x4(_mm512_castsi256_si512(CrossChannels<WithOffset>(k, centres, edges, 0)),
                           CrossChannels<WithOffset>(k, centres, edges, 1), 1);
    _mm256_mask_storeu_epi16(out + i, written, _mm512_cvtepi32_epi16(values));
  }
  return x;
}

#pragma GCC diagnostic pop
#undef CORV_AVX512

// One destination row; row points at the source pixel of the first
// destination pixel, stride is one source row in u16.
__attribute__((target_clones("avx2", "default"))) void ConvolveCrossRow(const CrossRow& k, uint16_t* __restrict out,
                                                                         const uint16_t* __restrict row,
                                                                         int64_t stride, int64_t width) {
  const uint16_t* __restrict above = row - stride;
  const uint16_t* __restrict below = row + stride;
  int64_t i = 0;
  if (HasAvx512()) {
    i = 4 * (k.offset == 0.0 ? ConvolveCrossQuads<false>(k, out, row, stride, width)
                             : ConvolveCrossQuads<true>(k, out, row, stride, width));
  }
  for (; i < width * 4; i += 4) {
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c) {
      const int32_t edges = above[i + c] + row[i + c - 4] + row[i + c + 4] + below[i + c];
      double v = (static_cast<double>(row[i + c]) * k.centre - static_cast<double>(edges)) * k.scale + k.offset;
      v = v < k.low ? k.low : v;
      v = v > k.high ? k.high : v;
      const auto result = static_cast<uint16_t>(static_cast<int32_t>(v));
      out[i + c] = k.keep[c] != 0 ? out[i + c] : result;
    }
  }
}

}  // namespace

bool Convolution3x3::HasExactSums() const {
  // The edge taps -1, the corners 0; a centre of 0 or at least 1 keeps each
  // sum a multiple of its smallest product's unit, well inside 53 bits.
  for (int t = 0; t < kSize * kSize; ++t) {
    if (t == 4) continue;
    if (kernel[t] != (t % 2 == 1 ? -1.0f : 0.0f)) return false;
  }
  const float centre = kernel[4];
  return (centre == 0.0f || (std::isfinite(centre) && std::fabs(centre) >= 1.0f)) && std::isfinite(scale) &&
         std::isfinite(offset) && minimum <= maximum;
}

void Convolution3x3::Apply(uint16_t* destination, int64_t width, int64_t height, const uint16_t* source) const {
  if (!HasExactSums()) {
    ApplyPlain(destination, width, height, source);
    return;
  }
  CrossRow k{};
  k.centre = kernel[4];
  k.scale = scale;
  k.offset = offset;
  k.low = minimum;
  k.high = maximum;
  for (int slot = 0; slot < 4; ++slot) k.keep[kChannelOrder[slot]] = enabled[slot] == 0 ? 1 : 0;
  const int64_t stride = (width + kSize - 1) * 4;
  for (int64_t y = 0; y < height; ++y) {
    ConvolveCrossRow(k, destination + y * width * 4, source + (y + 1) * stride + 4, stride, width);
  }
}

void Convolution3x3::ApplyPlain(uint16_t* destination, int64_t width, int64_t height, const uint16_t* source) const {
  const int64_t sourceWidth = width + kSize - 1;
  for (int64_t y = 0; y < height; ++y) {
    for (int64_t x = 0; x < width; ++x) {
      double sums[4] = {0.0, 0.0, 0.0, 0.0};
      for (int r = 0; r < kSize; ++r) {
        const uint16_t* row = source + ((y + r) * sourceWidth + x) * 4;
        for (int c = 0; c < kSize; ++c) {
          const double weight = kernel[r * kSize + c];
          for (int k = 0; k < 4; ++k) sums[k] += row[c * 4 + k] * weight;
        }
      }
      uint16_t* pixel = destination + (y * width + x) * 4;
      for (int slot = 0; slot < 4; ++slot) {
        if (enabled[slot] == 0) continue;
        const int k = kChannelOrder[slot];
        const double v = sums[k] * static_cast<double>(scale) + static_cast<double>(offset);
        pixel[k] = static_cast<uint16_t>(TruncClamped(v, minimum, maximum));
      }
    }
  }
}
