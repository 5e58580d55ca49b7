/*
 * Checks the conversion between ColorValue, which keeps blue lowest, and a colour reference, which
 * keeps red lowest.
 */
#include <gtest/gtest.h>

#include "imaging/pixels/ColorValue.h"

namespace {

TEST(ColorValueColorRef, PacksRedLowAndAlphaInTheTopByte) {
  const uint16_t wide[4] = {0x1111, 0x8080, 0xFFFF, 0x4000};  // blue, green, red, alpha
  const struct {
    ColorValue colour;
    uint32_t colorRef;
    uint32_t withAlpha;
  } cases[] = {
      {ColorValue::From32(0x80332211, ColorType::Rgba8), 0x00112233, 0x80112233},
      {ColorValue::From32(0x00332211, ColorType::Rgb8), 0x00112233, 0xFF112233},
      {ColorValue::From64(wide, ColorType::Rgba16), 0x001180FF, 0x401180FF},
  };
  for (const auto& row : cases) {
    // The plain form leaves the top byte 0; the other fills it, with 0xFF for Rgb8.
    EXPECT_EQ(row.colour.ToColorRef(), row.colorRef);
    EXPECT_EQ(row.colour.ToColorRefAlpha(), row.withAlpha);
  }
}

TEST(ColorValueColorRef, FromColorRef16WidensEachByteAndTakesTheAlpha) {
  const ColorValue colour = ColorValue::FromColorRef16(0x00FF8001, 0x1234);
  EXPECT_EQ(colour.type, ColorType::Rgba16);
  uint16_t channels[4];
  colour.Channels64(channels);
  EXPECT_EQ(channels[0], 0xFFFF);  // blue
  EXPECT_EQ(channels[1], 0x8080);
  EXPECT_EQ(channels[2], 0x0101);  // red
  EXPECT_EQ(channels[3], 0x1234);
  // The reference's own top byte is ignored.
  EXPECT_EQ(ColorValue::FromColorRef16(0x7F000000, 0).ToColorRef(), 0u);
}

}  // namespace
