// The five encodings a ColorValue can hold. 7, 8 and 9 are also the pixel
// format codes of the same layouts, so such a colour is one pixel.
#pragma once

#include <cstdint>

enum class ColorType : uint32_t {
  Rgb8 = 7,    // blue, green, red bytes; alpha reads as 255
  Rgba8 = 8,   // blue, green, red, alpha bytes
  Rgba16 = 9,  // blue, green, red, alpha u16
  Hsla8 = 10,  // lightness, saturation, hue, alpha bytes
  Hsla16 = 11, // lightness, saturation, hue, alpha u16
};
