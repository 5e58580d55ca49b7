/*
 * Pins down how the leading part of a text becomes a number. The scanners skip blanks, read as far
 * as the text makes sense and report how many characters they used; commas between digits are
 * passed over only when the caller allows groups. ScanValue chooses the conversion from a short
 * format text and answers 1 or 0.
 */
#include "framework/core/base/NumberScan.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberScan, StrToDouble) {
  struct Case {
    const char* text;
    bool groups;
    double value;
    int used;
  };
  // With groups the first text is read to its end: -1234.5 times 100 is -123450, using 11
  // characters. Without them reading stops at the comma after " -1", which is 3 characters. Blanks
  // count as used even when no number follows, as " \t" shows.
  const Case cases[] = {
      {" -1,234.5e2", true, -123450.0, 11}, {" -1,234.5e2", false, -1.0, 3},
      {"", true, 0.0, 0},                   {" \t", true, 0.0, 2},
      {"+2.5", false, 2.5, 4},              {"1.2.3", false, 1.2, 3},
      {"12abc", false, 12.0, 2},            {"5E-3", false, 0.005, 4},
      {"1234567.50", false, 1234567.5, 10},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a count that was never written shows up.
    int used = -1;
    EXPECT_DOUBLE_EQ(StrToDouble(c.text, c.groups, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
  EXPECT_DOUBLE_EQ(StrToDouble("7", false, nullptr), 7.0);
}

TEST(NumberScan, StrToLongAndInt64) {
  struct Case {
    const char* text;
    int base;
    bool groups;
    int32_t value;
    int used;
  };
  // Reading ends at the first character that is no digit in the base: "19" in base 8 stops before
  // the 9. The sign and leading blanks are part of the count, so "  -42x" uses 5.
  const Case cases[] = {
      {"ff", 16, false, 255, 2},   {"19", 8, false, 1, 1},     {"  -42x", 10, false, -42, 5},
      {"1,000", 10, true, 1000, 5}, {"1,000", 10, false, 1, 1}, {"+z", 36, false, 35, 2},
      {"", 10, false, 0, 0},
  };
  for (const Case& c : cases) {
    int used = -1;
    EXPECT_EQ(StrToLong(c.text, c.base, c.groups, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
  EXPECT_EQ(StrToInt64("1,099,511,627,776", 10, true, nullptr), int64_t{1} << 40);
  // The smallest value has no positive counterpart in 64 bits, so it cannot be read as a signed
  // positive number and negated afterwards.
  EXPECT_EQ(StrToInt64("-9223372036854775808", 10, false, nullptr), INT64_MIN);
}

TEST(NumberScan, ScanValue) {
  int32_t number = -1;
  EXPECT_EQ(ScanValue("1,000", "$d", &number), 1);
  EXPECT_EQ(number, 1000);
  // The first character of the format decides about commas: '$' accepts them and gives 1000, '%'
  // stops at the comma and gives 1.
  EXPECT_EQ(ScanValue("1,000", "%d", &number), 1);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(ScanValue("1F", "%X", &number), 1);
  EXPECT_EQ(number, 31);
  EXPECT_EQ(ScanValue("17", "%o", &number), 1);
  EXPECT_EQ(number, 15);
  // The result speaks of the format, not the text: a text without a number still returns 1 and
  // stores 0.
  EXPECT_EQ(ScanValue("none", "%d", &number), 1);
  EXPECT_EQ(number, 0);
  double value = 0;
  EXPECT_EQ(ScanValue("2,500.25", "$.3lf", &value), 1);
  EXPECT_DOUBLE_EQ(value, 2500.25);
  // Three formats are refused with 0: an unsupported letter, no leading '%' or '$', and a size
  // prefix with no conversion letter after it.
  EXPECT_EQ(ScanValue("x", "%s", &value), 0);
  EXPECT_EQ(ScanValue("1", "d", &value), 0);
  EXPECT_EQ(ScanValue("1", "%l", &value), 0);
}

}  // namespace
