/*
 * Converts between RGB and HSL in integers, with one template per direction and a scale table for
 * each channel width. RgbToHsl derives lightness and saturation from the largest and smallest
 * channel and hue from which channel is largest. HslToRgb goes back by reading one hue curve,
 * HueToChannel, at three points a third of the circle apart. The exported functions pair each
 * channel type with its scale.
 */
#include "imaging/pixels/Hsl.h"

#include <algorithm>

namespace {

// The constants of one channel width; all arithmetic is in 64-bit integers
// with truncating division, so both widths share one implementation.
struct HslScale {
  // Fractions of max, cut to integers: 255 / 6 is held as 42.
  int64_t max, half, sixth, twelfth, third, twoThirds;
};
constexpr HslScale kScale8{255, 127, 42, 21, 85, 170};
constexpr HslScale kScale16{65535, 32767, 10922, 5461, 21845, 43690};

template <typename Channel>
void RgbToHsl(const HslScale& k, const Channel bgra[4], Channel lsha[4]) {
  const int64_t b = bgra[0], g = bgra[1], r = bgra[2];
  const int64_t hi = std::max({r, g, b});
  const int64_t lo = std::min({r, g, b});
  const int64_t sum = hi + lo;
  const int64_t l = ((sum + 1) * k.max) / (2 * k.max);
  int64_t s = 0;
  // Greys have no hue; they get two thirds with saturation 0, and HslToRgb then ignores the hue.
  int64_t h = k.twoThirds;
  if (hi != lo) {
    const int64_t d = hi - lo;
    // Neither divisor can be zero here, because hi and lo differ. Pure red has sum 255, l 128,
    // rest 255 and s 255.
    if (l <= k.half) {
      s = (d * k.max + sum / 2) / sum;
    } else {
      const int64_t rest = 2 * k.max - sum;
      s = (d * k.max + rest / 2) / rest;
    }
    const int64_t rd = ((hi - r) * k.sixth + d / 2) / d;
    const int64_t gd = ((hi - g) * k.sixth + d / 2) / d;
    const int64_t bd = ((hi - b) * k.sixth + d / 2) / d;
    // On a tie red wins over green and green over blue. Magenta gives bd 0 and gd 42, so h is -42
    // and wraps to 213.
    if (r == hi) {
      h = bd - gd;
    } else if (g == hi) {
      h = k.third + rd - bd;
    } else {
      h = k.twoThirds + gd - rd;
    }
    if (h < 0) {
      h += k.max;
    }
  }
  lsha[0] = static_cast<Channel>(l);
  lsha[1] = static_cast<Channel>(s);
  lsha[2] = static_cast<Channel>(h);
  lsha[3] = bgra[3];
}

int64_t HueToChannel(const HslScale& k, int64_t m1, int64_t m2, int64_t h) {
  if (h > k.max) {
    h -= k.max;
  }
  int64_t value;
  // Wrapping would land in the last third of the circle, which yields m1 as well.
  if (h < 0) {
    value = m1;
  } else if (h < k.sixth) {
    value = m1 + ((m2 - m1) * h + k.twelfth) / k.sixth;
  } else if (h < k.half) {
    value = m2;
  } else if (h < k.twoThirds) {
    // The falling ramp is 43 steps wide but divided by 42: with m1 0, m2 255 and h 127 it gives
    // 261, hence the clamp below. Adding a twelfth, half the divisor, rounds.
    value = m1 + ((m2 - m1) * (k.twoThirds - h) + k.twelfth) / k.sixth;
  } else {
    value = m1;
  }
  return std::clamp<int64_t>(value, 0, k.max);
}

template <typename Channel>
void HslToRgb(const HslScale& k, const Channel lsha[4], Channel bgra[4]) {
  const int64_t l = lsha[0], s = lsha[1], h = lsha[2];
  if (s == 0) {
    bgra[0] = bgra[1] = bgra[2] = static_cast<Channel>(l);
  } else {
    const int64_t m2 = l > k.half ? l + s - (l * s + k.half) / k.max
                                  : (l * (k.max + s) + k.half) / k.max;
    // With l 128, s 255 and h 0, m2 is 255 and m1 is 1, so red comes back as 255 and green and
    // blue as 1.
    const int64_t m1 = 2 * l - m2;
    bgra[2] = static_cast<Channel>(HueToChannel(k, m1, m2, h + k.third));
    bgra[1] = static_cast<Channel>(HueToChannel(k, m1, m2, h));
    bgra[0] = static_cast<Channel>(HueToChannel(k, m1, m2, h - k.third));
  }
  bgra[3] = lsha[3];
}

}  // namespace

void RgbToHsl8(const uint8_t bgra[4], uint8_t lsha[4]) { RgbToHsl(kScale8, bgra, lsha); }
void HslToRgb8(const uint8_t lsha[4], uint8_t bgra[4]) { HslToRgb(kScale8, lsha, bgra); }
void RgbToHsl16(const uint16_t bgra[4], uint16_t lsha[4]) { RgbToHsl(kScale16, bgra, lsha); }
void HslToRgb16(const uint16_t lsha[4], uint16_t bgra[4]) { HslToRgb(kScale16, lsha, bgra); }
