// The colour words the platform's GDI and colour dialog take.
#include "imaging/pixels/ColorValue.h"

namespace {

constexpr uint16_t kWiden8To16 = 257;

// 0x00BBGGRR from blue, green, red bytes.
uint32_t PackRgb(const uint8_t bgra[4]) {
  // Blue 0x10, green 0x20, red 0x30 give 0x00102030. The fourth byte is ignored, so
  // ToColorRefAlpha has to add it.
  return static_cast<uint32_t>(bgra[2]) | static_cast<uint32_t>(bgra[1]) << 8 | static_cast<uint32_t>(bgra[0]) << 16;
}

}  // namespace

uint32_t ColorValue::ToColorRef() const {
  ColorValue rgb;
  To32(rgb, ColorType::Rgb8);
  return PackRgb(rgb.data);
}

uint32_t ColorValue::ToColorRefAlpha() const {
  ColorValue rgba;
  To32(rgba, ColorType::Rgba8);
  // The cast comes before the shift because an alpha of 128 or more would reach the sign bit of an
  // int.
  return PackRgb(rgba.data) | static_cast<uint32_t>(rgba.data[3]) << 24;
}

ColorValue ColorValue::FromColorRef16(uint32_t colorRef, uint16_t alpha) {
  // Blue comes from the highest of the three bytes: 0x00FF8000 gives blue 0xFFFF, green 0x8080,
  // red 0.
  const uint16_t channels[4] = {
      static_cast<uint16_t>(((colorRef >> 16) & 0xFF) * kWiden8To16),
      static_cast<uint16_t>(((colorRef >> 8) & 0xFF) * kWiden8To16),
      static_cast<uint16_t>((colorRef & 0xFF) * kWiden8To16),
      alpha,
  };
  return From64(channels, ColorType::Rgba16);
}
