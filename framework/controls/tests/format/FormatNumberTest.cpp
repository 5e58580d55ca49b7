/*
 * Checks the conversion of numbers to text and back under a format code, which combines a kind of
 * number with flags such as NF_EDIT. FormatNumber and ParseNumber both return a status and leave
 * their output alone when they refuse a code. Tables cover the kinds one by one, and a final test
 * sends values through both functions. The grouping settings are shared state outside the fixture,
 * which is why TearDown puts the defaults back.
 */
#include "framework/controls/format/FormatNumber.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/controls/format/NumberFormatCode.h"
#include "framework/core/base/NumberGrouping.h"

namespace {

// Each test starts from the default settings and leaves them so.
class FormatNumberTest : public ::testing::Test {
 protected:
  void TearDown() override { SetNumberGrouping(NumberGrouping()); }

  static String Text(double value, uint32_t code, int decimals) {
    String out;
    // A failure is reported but does not stop the test, and the text comes back as it stands.
    EXPECT_EQ(FormatNumber(out, value, code, decimals), 0) << std::hex << code;
    return out;
  }
};

// Times for the seconds, milliseconds and timecode kinds are in nanoseconds: 3723250000000 is
// 3723.25 seconds, or 01:02:03.250. Lengths are in nanometres: 25400000 is one inch, and
// 1234567890 is 1234.56 mm, cut to 1,234. NF_ELAPSED differs and takes plain seconds.
TEST_F(FormatNumberTest, TextsByCode) {
  // What decimals does depends on the code: digits after the point for NF_FIXED, digits in all for
  // 123.456 with NF_SIGNIFICANT, a minimum width for NF_HEX, and nothing for NF_PLAIN with units.
  struct Case {
    double value;
    uint32_t code;
    int decimals;
    const char* text;
  };
  // Rows sit on both sides of a limit. Elapsed time stays in seconds at 60 and turns to minutes at
  // 61; 3600 is still 60 minutes. Memory is in bytes up to 99999, then in kb, cut down (100000 /
  // 1024 = 97.6 gives 97), and in Mb from 10485760, which is 10 * 1024 * 1024. NF_RGB takes red
  // from the lowest byte, so 0x0080FF has red 255.
  const Case cases[] = {
      {1234567.5, NF_FIXED, 2, "1,234,567.50"},
      {1234567.5, NF_FIXED | NF_EDIT, 2, "1234567.50"},
      {50, NF_PLAIN | NF_UNITS, 7, "50%"},
      {2.5, NF_PLAIN, 3, "2"},
      {123.456, NF_FIXED | NF_SIGNIFICANT, 4, "123.5"},
      {0.123456, NF_FIXED | NF_SIGNIFICANT, 4, "0.1235"},
      {-5, NF_FIXED | NF_SIGNIFICANT, 4, "-5.0000"},
      {12345.5, NF_PLAIN | NF_SIGNIFICANT, 2, "12,346"},
      {65535, NF_COLOR16, 3, "65535"},
      {32767.5, NF_COLOR16, 0, "32768"},
      {255, NF_HEX, 6, "0000FF"},
      {255.9, NF_HEX, 0, "FF"},
      {12.5, NF_PERCENT, 1, "12.5%"},
      {1234, NF_PERCENT, 0, "1234%"},
      {0x0080FF, NF_RGB, 0, "R: 255, G: 128, B: 0"},
      {60, NF_ELAPSED, 1, "60.0 seconds"},
      {12.5, NF_ELAPSED, 2, "12.50 seconds"},
      {61, NF_ELAPSED, 1, "1 minutes and 1.0 seconds"},
      {3600, NF_ELAPSED, 1, "60 minutes and 0.0 seconds"},
      {3661, NF_ELAPSED, 1, "1 hours, 1 minutes and 1.0 seconds"},
      {90061, NF_ELAPSED, 1, "1 days, 1 hours, 1 minutes and 1.0 seconds"},
      {1500000000, NF_SECONDS, 0, "1.500"},
      {1999999, NF_MILLISECONDS, 0, "1"},
      {5000000000, NF_MILLISECONDS, 0, "5,000"},
      {3723250000000, NF_TIMECODE, 0, "01:02:03"},
      {3723250000000, NF_TIMECODE_MS, 0, "01:02:03.250"},
      {1234567.9, NF_INT, 0, "1234567"},
      {1920.7, NF_PIXELS, 0, "1,920"},
      {1234567890, NF_MM, 0, "1,234"},
      {1234567890, NF_CM, 0, "123"},
      {25400000, NF_INCHES, 0, "1.00\""},
      {99999, NF_MEMORY | NF_EDIT, 0, "99999 bytes"},
      {99999, NF_MEMORY, 0, "99,999 bytes"},
      {100000, NF_MEMORY, 0, "97 kb"},
      {10485759, NF_MEMORY, 0, "10,239 kb"},
      {10485760, NF_MEMORY, 0, "10.0 Mb"},
      {5e12, NF_BYTES, 0, "5,000,000,000,000 bytes"},
      {3e9, NF_KB | NF_EDIT, 0, "2929687 kb"},
      {1572864, NF_MB, 0, "1.5 Mb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(c.value, c.code, c.decimals), c.text) << c.value << " code " << std::hex << c.code;
  }
}

TEST_F(FormatNumberTest, SettingsSteerGroupingAndTheInchMark) {
  NumberGrouping grouping;
  // Turns grouping around: edit text gets commas and display text loses them.
  grouping.editCommas = true;
  grouping.displayCommas = false;
  grouping.color16DisplayCommas = true;
  grouping.inchesDisplayQuotes = false;
  grouping.memoryDisplayCommas = false;
  SetNumberGrouping(grouping);
  EXPECT_EQ(Text(1234567.5, NF_FIXED, 2), "1234567.50");
  EXPECT_EQ(Text(1234567.5, NF_FIXED | NF_EDIT, 2), "1,234,567.50");
  // NF_COLOR16 has a display setting of its own, so it groups although displayCommas is off.
  EXPECT_EQ(Text(65535, NF_COLOR16, 0), "65,535");
  EXPECT_EQ(Text(1234.5, NF_PERCENT, 1), "1,234.5%");
  EXPECT_EQ(Text(25400000, NF_INCHES, 0), "1.00");
  // The setting removes the inch mark from display text, while edit text keeps it.
  EXPECT_EQ(Text(25400000, NF_INCHES | NF_EDIT, 0), "1.00\"");
  EXPECT_EQ(Text(99999, NF_MEMORY, 0), "99999 bytes");
}

TEST_F(FormatNumberTest, IntNeverGroups) {
  NumberGrouping grouping;
  grouping.editCommas = true;
  SetNumberGrouping(grouping);
  EXPECT_EQ(Text(1234567, NF_INT, 0), "1234567");
  EXPECT_EQ(Text(1234567, NF_INT | NF_EDIT, 0), "1234567");
}

TEST_F(FormatNumberTest, UnknownCodesChangeNothing) {
  // Known text beforehand, so a refused call that clears or writes the output is noticed.
  String out("keep");
  EXPECT_EQ(FormatNumber(out, 1, 20, 0), 0xa0002);
  EXPECT_EQ(FormatNumber(out, 1, 0xFFFF, 0), 0xa0002);
  EXPECT_EQ(out, "keep");
  double value = 42;
  // Apart from 20, these codes can be written but not read back.
  const uint32_t unreadable[] = {NF_RGB, NF_ELAPSED, NF_BYTES, NF_KB, NF_MB, NF_MEMORY, 20};
  for (uint32_t code : unreadable) {
    EXPECT_EQ(ParseNumber("1", &value, code), 0xa0002) << code;
    EXPECT_EQ(value, 42);
  }
}

TEST_F(FormatNumberTest, ParseEdgeCases) {
  struct Case {
    const char* text;
    uint32_t code;
    double value;
  };
  // Parsing scales to the stored unit: 2.5 seconds become 2500000000. NF_TIMECODE drops the .250,
  // and text without a number succeeds with 0.
  const Case cases[] = {
      {"1,234.5", NF_FIXED, 1234.5},
      {"2.5", NF_SECONDS, 2500000000},
      {"-3", NF_MM, -3000000},
      {"ff", NF_HEX | NF_INPUT_HEX, 255},
      {"12", NF_MILLISECONDS, 12000000},
      {"1:02:03.250", NF_TIMECODE_MS | NF_EDIT, 3723250000000},
      {"1:02:03.250", NF_TIMECODE, 3723000000000},
      {"no number", NF_PLAIN, 0},
  };
  for (const Case& c : cases) {
    // No row expects -1, so a result that was not written is caught.
    double value = -1;
    EXPECT_EQ(ParseNumber(c.text, &value, c.code), 0) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

// What each readable code writes, in edit and display form, reads back as the
// value up to the precision the text keeps.
TEST_F(FormatNumberTest, RoundTripsForEveryReadableCode) {
  struct Case {
    uint32_t code;
    int decimals;
    double value;
    double precision;
  };
  // Inches keep two decimals, a step of 254000, so rounding is off by half a step at most.
  // 12345678 is written as 0.49 and reads back as 12446000, which is 100322 away and within
  // 127000.
  const Case cases[] = {
      {NF_PLAIN, 0, 1234567, 0},
      {NF_FIXED, 3, -98765.125, 0},
      {NF_COLOR16, 0, 65535, 0},
      {NF_HEX, 8, 0x7FABCDEF, 0},
      {NF_PERCENT, 2, 99.75, 0},
      {NF_SECONDS, 0, 3600123000000, 0},
      {NF_MILLISECONDS, 0, 86399999000000, 0},
      {NF_TIMECODE, 0, 3723000000000, 0},
      {NF_TIMECODE_MS, 0, 3723250000000, 0},
      {NF_INT, 0, -2147483647, 0},
      {NF_PIXELS, 0, 16384, 0},
      {NF_MM, 0, 1234000000, 0},
      {NF_CM, 0, -50000000, 0},
      {NF_INCHES, 0, 127000000, 0},
      {NF_INCHES, 0, 12345678, 254000 / 2.0},
  };
  // Display text carries commas and marks that edit text may lack, so both forms have to be
  // readable.
  for (uint32_t form : {0u, NF_EDIT}) {
    for (const Case& c : cases) {
      uint32_t code = c.code | form;
      String text = Text(c.value, code, c.decimals);
      double back = 0;
      ASSERT_EQ(ParseNumber(text, &back, code), 0) << text.c_str();
      // A precision of 0 demands the exact value.
      EXPECT_NEAR(back, c.value, c.precision) << text.c_str() << " code " << std::hex << code;
    }
  }
}

}  // namespace
