// The small convolution engine: a kernel of single-precision weights over
// the 16-bit channels of a block, from a source that surrounds it by the
// kernel's half sizes. Products and sums are in double, as the results
// depend on it.
#pragma once

#include <array>
#include <cstdint>

#include "pluginhost/contract/FilterBlock.h"

struct Convolution3x3 {
  static constexpr int kSize = 3;
  std::array<float, kSize * kSize> kernel{};
  int32_t minimum = 0;
  int32_t maximum = 65535;
  float scale = 1.0f;
  float offset = 0.0f;
  // Channels 2, 1, 0, 3: non-zero writes the channel.
  std::array<int32_t, 4> enabled{1, 1, 1, 0};

  // source holds rows of (destination width + 2) pixels starting one pixel
  // above and left of the destination. Takes the exact integer path where
  // the kernel allows it, else ApplyPlain; both give the same pixels.
  void Apply(uint16_t* destination, int64_t width, int64_t height, const uint16_t* source) const;
  // The plain definition: every product and sum in double, in kernel order.
  void ApplyPlain(uint16_t* destination, int64_t width, int64_t height, const uint16_t* source) const;
  // True for the sharpening cross (edges -1, corners 0, a centre of 0 or at
  // least 1 in size) with finite scale and offset: then every sum of
  // products is exact in double and the edges can be summed as integers.
  bool HasExactSums() const;
};
