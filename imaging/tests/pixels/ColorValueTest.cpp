/*
 * Tests conversion of a tagged colour between 8 and 16 bits and between RGB and HSL, plus the
 * comparison built on it. Channels run from the lowest up: blue, green, red, alpha for RGB tags,
 * and lightness, saturation, hue, alpha for HSL tags. To32 and To64 read the source by its tag and
 * write channels for the target tag; the Convert helpers then set that tag on the result, so it
 * can serve as a source itself. Many expected numbers depend on rounding and on the width at which
 * the calculation runs.
 */
#include "imaging/pixels/ColorValue.h"
#include "imaging/pixels/Hsl.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Wide = std::array<uint16_t, 4>;

Wide Channels(const ColorValue& colour) {
  Wide channels;
  colour.Channels64(channels.data());
  return channels;
}

ColorValue Convert64(const ColorValue& source, ColorType tag) {
  ColorValue out;
  source.To64(out, tag);
  out.type = tag;
  return out;
}

ColorValue Convert32(const ColorValue& source, ColorType tag) {
  ColorValue out;
  source.To32(out, tag);
  out.type = tag;
  return out;
}

TEST(ColorValue, WideningAndNarrowing) {
  struct Case {
    uint32_t bgra;
    ColorType type;
    Wide expected;
  };
  const Case cases[] = {
      {0x12345678u, ColorType::Rgb8, {0x7878, 0x5656, 0x3434, 0xFFFF}},
      {0x00345678u, ColorType::Rgb8, {0x7878, 0x5656, 0x3434, 0xFFFF}},
      {0x80FF0000u, ColorType::Rgba8, {0x0000, 0x0000, 0xFFFF, 0x8080}},
      {0x00000000u, ColorType::Rgba8, {0, 0, 0, 0}},
      {0xFFFFFFFFu, ColorType::Rgba8, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Channels(Convert64(ColorValue::From32(c.bgra, c.type), ColorType::Rgba16)), c.expected)
        << std::hex << c.bgra;
  }
  const uint16_t wide[4] = {0x12FF, 0xAB00, 0x00FF, 0x8001};
  // Narrowing drops the low byte: 0x12FF, 0xAB00, 0x00FF and 0x8001 become 0x12, 0xAB, 0x00 and
  // 0x80.
  EXPECT_EQ(Convert32(ColorValue::From64(wide), ColorType::Rgba8).Channels32(), 0x8000AB12u);
}

TEST(ColorValue, Rgb8ReadsAlphaAsOpaqueButSameTagCopies) {
  const ColorValue rgb = ColorValue::From32(0x11223344u, ColorType::Rgb8);
  EXPECT_EQ(Convert32(rgb, ColorType::Rgba8).Channels32(), 0xFF223344u);
  EXPECT_EQ(Convert32(rgb, ColorType::Rgb8).Channels32(), 0x11223344u);
  // Converting to Rgb8 keeps the alpha byte as it is; it is reading from Rgb8 into another tag
  // that makes it opaque.
  EXPECT_EQ(Convert32(ColorValue::From32(0x11223344u), ColorType::Rgb8).Channels32(), 0x11223344u);
}

template <typename Channel>
struct HslCase {
  Channel r, g, b;
  Channel l, s, h;
};

template <typename Channel, size_t N>
void ExpectRgbToHsl(const HslCase<Channel> (&table)[N], void (*convert)(const Channel*, Channel*)) {
  for (const HslCase<Channel>& t : table) {
    // The alpha is an arbitrary value that the conversion must pass through unchanged.
    const Channel bgra[4] = {t.b, t.g, t.r, 0x5A};
    Channel lsha[4];
    convert(bgra, lsha);
    // The unary plus promotes 8-bit channels to int, so they print as numbers and not as
    // characters.
    const auto rgb = ::testing::Message() << +t.r << "," << +t.g << "," << +t.b;
    EXPECT_EQ(lsha[0], t.l) << rgb;
    EXPECT_EQ(lsha[1], t.s) << rgb;
    EXPECT_EQ(lsha[2], t.h) << rgb;
    EXPECT_EQ(lsha[3], 0x5A) << rgb;
  }
}

TEST(ColorValue, RgbToHsl) {
  // The hue circle spans 0 to 255, which puts green at a third, 85, and blue at 170. Greys have no
  // hue of their own and get 170 with saturation 0. Lightness 127.5 rounds up to 128.
  const HslCase<uint8_t> table8[] = {
      {255, 0, 0, 128, 255, 0},
      {0, 255, 0, 128, 255, 85},
      {0, 0, 255, 128, 255, 170},
      {128, 128, 128, 128, 0, 170},
      {0, 0, 0, 0, 0, 170},
      {255, 255, 255, 255, 0, 170},
  };
  ExpectRgbToHsl(table8, RgbToHsl8);
  const HslCase<uint16_t> table16[] = {
      {65535, 0, 0, 32768, 65535, 0},
      {0, 65535, 0, 32768, 65535, 21845},
      {32896, 32896, 32896, 32896, 0, 43690},
      {0, 0, 0, 0, 0, 43690},
  };
  ExpectRgbToHsl(table16, RgbToHsl16);
}

TEST(ColorValue, HslToRgbHueJustBelowAThirdLeavesBlueAtTheLowLevel) {
  // l 128, s 255: m2 = 255, m1 = 1; blue's hue falls below zero.
  const uint8_t lsha[4] = {128, 255, 84, 0x77};
  uint8_t bgra[4];
  HslToRgb8(lsha, bgra);
  EXPECT_EQ(bgra[0], 1);
  EXPECT_EQ(bgra[1], 255);
  // Red is looked up a third further on, at 84 + 85 = 169, one step before it reaches the low
  // level at 170: 1 + 254 * 6 / 255 is about 6.98, so 7.
  EXPECT_EQ(bgra[2], 7);
  EXPECT_EQ(bgra[3], 0x77);
  // With saturation 0 the hue of 200 is ignored and all three channels equal the lightness.
  const uint8_t grey[4] = {99, 0, 200, 3};
  HslToRgb8(grey, bgra);
  EXPECT_EQ(bgra[0], 99);
  EXPECT_EQ(bgra[1], 99);
  EXPECT_EQ(bgra[2], 99);
}

TEST(ColorValue, Hsla8ToRgba16GoesThroughTheSixteenBitConversion) {
  const ColorValue hsl = ColorValue::From32(0xFF54FF80u, ColorType::Hsla8);
  // The 8-bit route would give red 7 * 257 = 1799.
  EXPECT_EQ(Channels(Convert64(hsl, ColorType::Rgba16)), (Wide{257, 65535, 1793, 65535}));
  EXPECT_EQ(Convert32(hsl, ColorType::Rgba8).Channels32(), 0xFF07FF01u);
}

TEST(ColorValue, ConversionsBetweenHslTags) {
  const ColorValue red = ColorValue::From32(0x40FF0000u);
  EXPECT_EQ(Convert32(red, ColorType::Hsla8).Channels32(), 0x4000FF80u);
  // Lightness is 32768, not the 32896 that widening the 8-bit result 0x80 would give, so this
  // conversion also runs at 16 bits.
  EXPECT_EQ(Channels(Convert64(red, ColorType::Hsla16)), (Wide{32768, 65535, 0, 0x4040}));
  const uint16_t hsl16[4] = {32896, 65535, 0, 0xFFFF};
  EXPECT_EQ(Convert32(ColorValue::From64(hsl16, ColorType::Hsla16), ColorType::Rgba8).Channels32(),
            0xFFFF0101u);
  EXPECT_EQ(Channels(Convert64(ColorValue::From64(hsl16, ColorType::Hsla16), ColorType::Hsla16)),
            (Wide{32896, 65535, 0, 0xFFFF}));
}

TEST(ColorValue, UnsupportedTargetsWriteNothingAndUnknownSourcesReadAsZero) {
  ColorValue out = ColorValue::From32(0xDEADBEEFu);
  const ColorValue red = ColorValue::From32(0xFFFF0000u);
  // Called directly, not through the helpers, because the check needs a target that already holds
  // a known value.
  red.To64(out, ColorType::Rgba8);
  red.To32(out, ColorType::Rgba16);
  red.To32(out, static_cast<ColorType>(3));
  EXPECT_EQ(out.Channels32(), 0xDEADBEEFu);
  ColorValue bogus = ColorValue::From32(0xFFFFFFFFu, static_cast<ColorType>(42));
  // An unknown tag reads as zero in all four channels, alpha included.
  EXPECT_EQ(Channels(Convert64(bogus, ColorType::Rgba16)), (Wide{0, 0, 0, 0}));
  EXPECT_EQ(Convert32(bogus, ColorType::Rgba8).Channels32(), 0u);
}

TEST(ColorValue, ColorsDifferComparesAtSixteenBits) {
  const ColorValue a = ColorValue::From32(0x80102030u);
  const ColorValue wide = Convert64(a, ColorType::Rgba16);
  EXPECT_EQ(ColorsDiffer(a, wide), 0);
  // Equal because Rgb8 reads as opaque, whatever its top byte holds.
  EXPECT_EQ(ColorsDiffer(ColorValue::From32(0x00102030u, ColorType::Rgb8), ColorValue::From32(0xFF102030u)), 0);
  EXPECT_EQ(ColorsDiffer(a, ColorValue::From32(0x80102031u)), 1);
  uint16_t almost[4];
  wide.Channels64(almost);
  // Alpha goes from 0x8080 to 0x8081, a difference that narrowing to 8 bits would lose.
  almost[3] ^= 1;
  EXPECT_EQ(ColorsDiffer(a, ColorValue::From64(almost)), 1);
}

}  // namespace
