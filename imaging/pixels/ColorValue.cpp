/*
 * Converts a colour between its encodings and compares colours across them. To32 and To64 both
 * work through BGRA at the target's width: the source is first brought to BGRA bytes or u16s, then
 * turned into HSL if the target tag asks for it. They write channel data only, so a caller that
 * wants the output's tag changed sets it itself. ColorsDiffer relies on To64 to bring both sides
 * to one encoding.
 */
#include "imaging/pixels/ColorValue.h"

#include "imaging/pixels/Hsl.h"

#include <cstring>

namespace {

// 255 x 257 is 65535 and 0x80 becomes 0x8080, so full scale stays full scale and HighBytes gives
// back the exact byte.
constexpr uint16_t kWiden8To16 = 257;

void WidenBytes(const uint8_t in[4], uint16_t out[4]) {
  for (int i = 0; i < 4; ++i) {
    out[i] = static_cast<uint16_t>(in[i] * kWiden8To16);
  }
}

void HighBytes(const uint16_t in[4], uint8_t out[4]) {
  for (int i = 0; i < 4; ++i) {
    out[i] = static_cast<uint8_t>(in[i] >> 8);
  }
}

}  // namespace

ColorValue ColorValue::From32(uint32_t channels, ColorType type) {
  ColorValue colour;
  // Fills the first four bytes; the other four stay zero from the member initialiser.
  std::memcpy(colour.data, &channels, sizeof channels);
  colour.type = type;
  return colour;
}

ColorValue ColorValue::From64(const uint16_t channels[4], ColorType type) {
  ColorValue colour;
  std::memcpy(colour.data, channels, sizeof colour.data);
  colour.type = type;
  return colour;
}

uint32_t ColorValue::Channels32() const {
  uint32_t channels;
  std::memcpy(&channels, data, sizeof channels);
  return channels;
}

void ColorValue::Channels64(uint16_t channels[4]) const { std::memcpy(channels, data, sizeof data); }

void ColorValue::To32(ColorValue& output, ColorType tag) const {
  if (tag != ColorType::Rgb8 && tag != ColorType::Rgba8 && tag != ColorType::Hsla8) {
    return;
  }
  // The same encoding is copied as it stands, because a trip through BGRA would round HSL values.
  if (tag == type) {
    std::memcpy(output.data, data, 4);
    return;
  }
  // Stays zero when no case below matches, which makes an unknown source tag transparent black.
  uint8_t bgra[4] = {};
  uint16_t wide[4];
  switch (type) {
    case ColorType::Rgb8:
      std::memcpy(bgra, data, 4);
      bgra[3] = 255;
      break;
    case ColorType::Rgba8:
      std::memcpy(bgra, data, 4);
      break;
    case ColorType::Rgba16:
      Channels64(wide);
      HighBytes(wide, bgra);
      break;
    case ColorType::Hsla8:
      HslToRgb8(data, bgra);
      break;
    case ColorType::Hsla16: {
      uint8_t lsha[4];
      Channels64(wide);
      HighBytes(wide, lsha);
      HslToRgb8(lsha, bgra);
      break;
    }
  }
  if (tag == ColorType::Hsla8) {
    RgbToHsl8(bgra, output.data);
  } else {
    std::memcpy(output.data, bgra, 4);
  }
}

void ColorValue::To64(ColorValue& output, ColorType tag) const {
  if (tag != ColorType::Rgba16 && tag != ColorType::Hsla16) {
    return;
  }
  if (tag == type) {
    std::memcpy(output.data, data, sizeof data);
    return;
  }
  uint16_t bgra[4] = {};
  uint16_t wide[4];
  switch (type) {
    case ColorType::Rgb8:
      WidenBytes(data, bgra);
      bgra[3] = 0xFFFF;
      break;
    case ColorType::Rgba8:
      WidenBytes(data, bgra);
      break;
    case ColorType::Rgba16:
      Channels64(bgra);
      break;
    case ColorType::Hsla8:
      // Widened before the conversion so that the 16-bit arithmetic is used; hue 85 becomes 21845,
      // a third of the circle on both scales.
      WidenBytes(data, wide);
      HslToRgb16(wide, bgra);
      break;
    case ColorType::Hsla16:
      Channels64(wide);
      HslToRgb16(wide, bgra);
      break;
  }
  if (tag == ColorType::Hsla16) {
    uint16_t lsha[4];
    RgbToHsl16(bgra, lsha);
    std::memcpy(output.data, lsha, sizeof lsha);
  } else {
    std::memcpy(output.data, bgra, sizeof bgra);
  }
}

// An Rgb8 white equals an Rgba16 colour of four 0xFFFF, since To64 gives Rgb8 full alpha.
int ColorsDiffer(const ColorValue& a, const ColorValue& b) {
  ColorValue wideA;
  ColorValue wideB;
  a.To64(wideA, ColorType::Rgba16);
  b.To64(wideB, ColorType::Rgba16);
  return std::memcmp(wideA.data, wideB.data, sizeof wideA.data) != 0 ? 1 : 0;
}
