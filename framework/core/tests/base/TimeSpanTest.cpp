/*
 * Tests a signed 64-bit count of nanoseconds: building it, comparing it, writing it as text and
 * reading it back. Format styles 0 and 1 pair with the Parse modes of the same number, and the
 * last test joins the two. Styles with grouped digits follow a setting shared by the whole
 * process, so a test that changes it must put it back.
 */
#include "framework/core/base/TimeSpan.h"

#include <gtest/gtest.h>

#include "framework/core/base/NumberGrouping.h"

namespace {

TEST(TimeSpan, SetFromParts) {
  TimeSpan span;
  span.Set(1, 0, 0, 0, 0);
  EXPECT_EQ(span.nanoseconds, 86400000000000);
  span.Set(0, 1, 2, 3, 4);
  // One hour, two minutes and three seconds are 3723 s; the last part adds 4 ms.
  EXPECT_EQ(span.nanoseconds, 3723004000000);
  EXPECT_EQ(TimeSpan(2.9).nanoseconds, 2);
  // Fractions are cut toward zero; rounding down would give -3.
  EXPECT_EQ(TimeSpan(-2.9).nanoseconds, -2);
}

TEST(TimeSpan, ArithmeticAndSignedComparison) {
  // The int64_t selects the integer constructor rather than the one taking a double.
  TimeSpan a(int64_t{5});
  TimeSpan b(int64_t{-1});
  EXPECT_EQ((a + b).nanoseconds, 4);
  EXPECT_EQ((a - b).nanoseconds, 6);
  a += b;
  EXPECT_EQ(a.nanoseconds, 4);
  a -= TimeSpan(int64_t{10});
  EXPECT_EQ(a.nanoseconds, -6);
  TimeSpan zero;
  // Compared as unsigned, -1 would be the largest value and come after zero.
  EXPECT_TRUE(b < zero);
  EXPECT_TRUE(b <= zero);
  EXPECT_FALSE(b >= zero);
  EXPECT_TRUE(b != zero);
  EXPECT_TRUE(zero <= zero);
  EXPECT_TRUE(zero >= zero);
}

TEST(TimeSpan, FormatStyles) {
  struct Case {
    double ns;
    int style;
    const char* text;
  };
  // Whole days drop out of the clock styles, so 25 hours read 01:00:00. Parts of a unit are cut
  // and not rounded: 1999999 ns is 1 ms. Styles 2 and 3 group the digits.
  const Case cases[] = {
      {25.0 * 3600e9, 0, "01:00:00"},        {3723e9, 0, "01:02:03"},
      {1.5e9, 1, "00:00:01.500"},            {0.3e9, 1, "00:00:00.300"},
      {1.5e9, 2, "1.500 s"},                 {1234.5e9, 2, "1,234.500 s"},
      {1999999, 3, "1 ms"},                  {2500e6, 3, "2,500 ms"},
  };
  for (const Case& c : cases) {
    String text;
    EXPECT_EQ(TimeSpan::Format(text, c.ns, c.style), 0);
    EXPECT_EQ(text, c.text) << c.ns << " style " << c.style;
  }
  String untouched("keep");
  EXPECT_EQ(TimeSpan::Format(untouched, 1, 4), 0x30002);
  // An unknown style must leave the caller's text as it was.
  EXPECT_EQ(untouched, "keep");
}

TEST(TimeSpan, FormatFollowsTheDisplayGrouping) {
  NumberGrouping grouping;
  grouping.displayCommas = false;
  SetNumberGrouping(grouping);
  String text;
  TimeSpan::Format(text, 2500e6, 3);
  EXPECT_EQ(text, "2500 ms");
  // Restores the default grouping, on which the commas expected in the style cases depend.
  SetNumberGrouping(NumberGrouping());
}

TEST(TimeSpan, Parse) {
  struct Case {
    const char* text;
    int mode;
    int64_t ns;
  };
  // Mode 0 ignores the fraction. A single number means hours and may pass 24. Negative parts count
  // as zero, so "-5:10" is ten minutes, 600 s.
  const Case cases[] = {
      {"1:02:03.250", 1, 3723250000000}, {"1:02:03.250", 0, 3723000000000}, {"90", 0, 90 * 3600000000000},
      {"-5:10", 0, 600000000000},        {"0:0:1.5", 1, 1005000000},         {"", 0, 0},
      {"0:-3:-4", 1, 0},
  };
  for (const Case& c : cases) {
    // Starting from 77 shows that even an empty text sets the span.
    TimeSpan span(int64_t{77});
    EXPECT_EQ(span.Parse(c.text, c.mode), 0) << c.text;
    EXPECT_EQ(span.nanoseconds, c.ns) << c.text << " mode " << c.mode;
  }
  TimeSpan span(int64_t{77});
  EXPECT_EQ(span.Parse("1:00", 2), 0x30002);
  // Unlike Format, a refused mode still resets the value, so the earlier 77 is gone.
  EXPECT_EQ(span.nanoseconds, 0);
}

TEST(TimeSpan, EachStyleReadsBackByItsMode) {
  // The last value is 23:59:59.999. Longer spans could not come back whole, because Format drops
  // full days.
  const int64_t spans[] = {0, 1500000000, 3723250000000, 86399999000000};
  for (int64_t ns : spans) {
    for (int style = 0; style <= 1; ++style) {
      String text;
      TimeSpan::Format(text, static_cast<double>(ns), style);
      TimeSpan back;
      back.Parse(text, style);
      // Style 0 keeps whole seconds and style 1 whole milliseconds, so 3723250000000 comes back as
      // 3723000000000 in style 0.
      int64_t expected = style == 0 ? ns / TimeSpan::kNsPerSecond * TimeSpan::kNsPerSecond
                                    : ns / TimeSpan::kNsPerMillisecond * TimeSpan::kNsPerMillisecond;
      EXPECT_EQ(back.nanoseconds, expected) << text.c_str();
    }
  }
}

}  // namespace
