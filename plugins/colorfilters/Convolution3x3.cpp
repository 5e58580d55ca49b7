#include "plugins/colorfilters/Convolution3x3.h"

#include "plugins/colorfilters/PixelMath.h"

void Convolution3x3::Apply(uint16_t* destination, int64_t width, int64_t height, const uint16_t* source) const {
  const int64_t sourceWidth = width + kSize - 1;
  constexpr int kChannelOrder[4] = {2, 1, 0, 3};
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
