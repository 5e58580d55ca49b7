/*
 * Mixes four neighbouring pixels, weighting each colour by position and alpha, while the result's
 * alpha is weighted by position alone.
 */
#include "imaging/pixels/BilinearSample.h"

namespace {

uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

}  // namespace

uint32_t BilinearSample(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, BilinearWeights wx,
                        BilinearWeights wy) {
  const uint64_t a00 = p00 >> 24, a10 = p10 >> 24, a01 = p01 >> 24, a11 = p11 >> 24;
  const uint64_t w00 = ((a00 * wx.w0) >> 15) * wy.w0 >> 15;
  const uint64_t w10 = ((a10 * wx.w1) >> 15) * wy.w0 >> 15;
  const uint64_t w01 = ((a01 * wx.w0) >> 15) * wy.w1 >> 15;
  const uint64_t w11 = ((a11 * wx.w1) >> 15) * wy.w1 >> 15;
  const uint64_t total = w00 + w10 + w01 + w11;
  // Also reached when faint alphas truncate away: alpha 1 at half weight gives 0. It keeps the
  // division below from dividing by zero.
  if (total == 0) {
    return 0;
  }
  // Products are summed before each shift to lose less: four opaque pixels at half weights give
  // 255, though total is only 4 * 63 = 252.
  const uint64_t alpha = (((a11 * wx.w1 + a01 * wx.w0) >> 15) * wy.w1 + ((a10 * wx.w1 + a00 * wx.w0) >> 15) * wy.w0) >> 15;
  uint32_t result = uint32_t(alpha & 0xFF) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint64_t value = (Channel(p11, shift) * w11 + Channel(p01, shift) * w01 + Channel(p10, shift) * w10 +
                            Channel(p00, shift) * w00) /
                           total;
    result |= uint32_t(value & 0xFF) << shift;
  }
  return result;
}
