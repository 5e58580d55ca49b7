// The alpha-weighted bilinear combination of four 32-bit neighbours, so that
// transparent neighbours add no colour.
#pragma once

#include <cstdint>

struct BilinearWeights {
  uint32_t w0;  // weight of the near neighbour, 32768 = 1
  uint32_t w1;  // weight of the far neighbour

  static BilinearWeights FromFraction(uint32_t fraction) { return {32768 - fraction, fraction}; }
};

// p00 = (x, y), p10 = (x + 1, y), p01 = (x, y + 1), p11 = (x + 1, y + 1).
uint32_t BilinearSample(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, BilinearWeights wx,
                        BilinearWeights wy);
