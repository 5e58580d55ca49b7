#include "plugins/colorfilters/Convolution3x3.h"

#include <cmath>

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

// One destination row; row points at the source pixel of the first
// destination pixel, stride is one source row in u16.
__attribute__((target_clones("avx2", "default"))) void ConvolveCrossRow(const CrossRow& k, uint16_t* __restrict out,
                                                                         const uint16_t* __restrict row,
                                                                         int64_t stride, int64_t width) {
  const uint16_t* __restrict above = row - stride;
  const uint16_t* __restrict below = row + stride;
  for (int64_t i = 0; i < width * 4; i += 4) {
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
