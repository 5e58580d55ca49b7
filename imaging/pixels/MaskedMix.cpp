/*
 * Composites with straight alpha, in an 8-bit and a 16-bit version of the same steps. Colour is
 * weighted by the mask's share of the combined coverage, while alpha is a plain linear mix by the
 * mask. Both versions read the coverage from the mask's alpha channel only.
 */
#include "imaging/pixels/MaskedMix.h"

namespace {

// x / 255 for the sums that occur in 8-bit mixing.
constexpr uint32_t Div255(uint32_t x) { return uint32_t((uint64_t(x) * 32897) >> 23); }

}  // namespace

void MaskedMix32(uint32_t* d, const uint32_t* c, const uint32_t* mask, int32_t n) {
  constexpr uint32_t M = 255;
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t m = mask[i] >> 24;
    const uint32_t dA = d[i] >> 24;
    // Combined coverage, never below m, so w stays within 0 to 255. With dA = 128 and m = 128, a
    // is 192 and w is 170.
    const uint32_t a = dA - dA * m / M + m;
    if (a == 0) continue;
    const uint32_t w = m * M / a;
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t cv = (c[i] >> shift) & 0xFF;
      const uint32_t dv = (d[i] >> shift) & 0xFF;
      result |= (Div255(cv * w + dv * (M - w)) & 0xFF) << shift;
    }
    const uint32_t alpha = Div255((c[i] >> 24) * m + (M - m) * dA) & 0xFF;
    d[i] = result | (alpha << 24);
  }
}

void MaskedMix64(uint16_t* d, const uint16_t* c, const uint16_t* mask, int32_t n) {
  constexpr uint64_t M = 65535;
  for (int32_t i = 0; i < n; ++i) {
    uint16_t* dp = d + 4 * i;
    const uint16_t* cp = c + 4 * i;
    const uint64_t m = mask[4 * i + 3];
    const uint64_t dA = dp[3];
    const uint64_t a = dA - dA * m / M + m;
    // Zero only when both coverages are zero; skipping here also avoids the division by a.
    if (a == 0) continue;
    const uint64_t w = m * M / a;
    for (int k = 0; k < 3; ++k) dp[k] = uint16_t((cp[k] * w + dp[k] * (M - w)) / M);
    dp[3] = uint16_t((cp[3] * m + (M - m) * dA) / M);
  }
}
