/*
 * Checks LengthNm, a length in whole nanometres, and its conversion to and from text. By the
 * values used, unit 0 is the millimetre, 1 the centimetre and 2 the inch of 25,400,000 nm.
 */
#include "framework/core/base/LengthNm.h"

#include <gtest/gtest.h>

namespace {

TEST(LengthNm, Construction) {
  EXPECT_EQ(LengthNm().nanometres, 0);
  // Fractions are cut off toward zero, not rounded down to -8.
  EXPECT_EQ(LengthNm(-7.9).nanometres, -7);
  EXPECT_EQ(LengthNm::FromInt64(int64_t{1} << 40).nanometres, int64_t{1} << 40);
}

TEST(LengthNm, FormatLength) {
  struct Case {
    double nm;
    int unit;
    int flag;
    const char* text;
  };
  // Whole units are cut as well: -2.5 cm gives -2. The flag adds commas or the inch mark.
  const Case cases[] = {
      {1234567890.0, 0, 1, "1,234"}, {1234567890.0, 0, 0, "1234"}, {-25000000.0, 1, 0, "-2"},
      {25400000.0, 2, 1, "1.00\""},  {38100000.0, 2, 0, "1.50"},
  };
  for (const Case& c : cases) {
    String text;
    EXPECT_EQ(FormatLength(text, c.nm, c.unit, c.flag), 0);
    EXPECT_EQ(text, c.text) << c.nm << " unit " << c.unit;
  }
  String text("keep");
  EXPECT_EQ(FormatLength(text, 1, 3, 0), 0x30002);
  EXPECT_EQ(text, "keep");
}

TEST(LengthNm, Parse) {
  struct Case {
    const char* text;
    int unit;
    int64_t nm;
  };
  const Case cases[] = {
      {"-3", 0, -3000000}, {"1,234", 0, 1234000000}, {"12", 1, 120000000},
      {"1.5", 2, 38100000}, {"1,000.5\"", 2, 25412700000},
  };
  for (const Case& c : cases) {
    LengthNm length;
    EXPECT_EQ(length.Parse(c.text, c.unit), 0);
    EXPECT_EQ(length.nanometres, c.nm) << c.text;
  }
  LengthNm length(5.0);
  // A refused unit resets the length to 0, whereas FormatLength leaves its text alone.
  EXPECT_EQ(length.Parse("1", 3), 0x30002);
  EXPECT_EQ(length.nanometres, 0);
}

}  // namespace
