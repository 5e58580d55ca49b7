/*
 * Checks FormatText, a formatter in the manner of printf that also takes conversions starting with
 * a dollar sign, together with its helpers and String::Format. A dollar conversion puts commas
 * between groups of three digits, or formats a named structure, the time or the date. The
 * functions return the length of the full result even if the buffer cuts it short.
 */
#include "framework/core/base/FormatText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "framework/core/base/String.h"

namespace {

// Compares the returned length with the text in the buffer, so it suits only results of up to 255
// characters.
template <typename... Args>
std::string Formatted(const char* format, Args... args) {
  char buffer[256];
  int length = FormatText(buffer, sizeof buffer, format, args...);
  EXPECT_EQ(length, static_cast<int>(std::strlen(buffer))) << format;
  return buffer;
}

TEST(FormatText, GroupedAndPlainConversions) {
  EXPECT_EQ(Formatted("$d", 1234567), "1,234,567");
  EXPECT_EQ(Formatted("$d", -1234), "-1,234");
  EXPECT_EQ(Formatted("$d", 123), "123");
  EXPECT_EQ(Formatted("$d", 0), "0");
  EXPECT_EQ(Formatted("%d", 1234567), "1234567");
  EXPECT_EQ(Formatted("$.2f", 12345.678), "12,345.68");
  // Rounding comes before grouping: 999.999 becomes 1000.00 and only then gets its comma.
  EXPECT_EQ(Formatted("$.2lf", 999.999), "1,000.00");
  EXPECT_EQ(Formatted("$I64d", int64_t{1} << 40), "1,099,511,627,776");
  EXPECT_EQ(Formatted("%I64u", UINT64_MAX), "18446744073709551615");
  EXPECT_EQ(Formatted("%I64d", INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(Formatted("%u", -1), "4294967295");
  EXPECT_EQ(Formatted("%ld", 7), "7");
  EXPECT_EQ(Formatted("%06X|%x|%o", 255, 255, 8), "0000FF|ff|10");
  EXPECT_EQ(Formatted("%.2d:%.3d", 5, 7), "05:007");
  EXPECT_EQ(Formatted("[%5s|%-3c]", "ab", 'z'), "[   ab|z  ]");
}

TEST(FormatText, EscapesAndEndOfFormat) {
  EXPECT_EQ(Formatted("$$"), "$");
  EXPECT_EQ(Formatted("%%"), "%");
  EXPECT_EQ(Formatted("$%"), "%");
  EXPECT_EQ(Formatted("100$"), "100$");
  EXPECT_EQ(Formatted("50%"), "50%");
  // Here "$*" gives a point, while "$," and "%," each give a comma.
  EXPECT_EQ(Formatted("a$*b$,c%,d"), "a.b,c,d");
  // A conversion cut off by the end of the format ends the text.
  EXPECT_EQ(Formatted("x%12"), "x");
}

TEST(FormatText, NamedValues) {
  EXPECT_EQ(Formatted("$(RECT)", 1, 2, 3, 4), "L:1,T:2,R:3,B:4");
  // The conversion before the name applies to each member, so 255 and 16 appear as ff and 10.
  EXPECT_EQ(Formatted("$(%xSIZE)", 255, 16), "cx:ff,cy:10");
  // The structure uses up two arguments, which leaves 9 for the last conversion.
  EXPECT_EQ(Formatted("$(POINT) %d", -1, 2, 9), "x:-1,y:2 9");
  // Unknown names take no argument.
  EXPECT_EQ(Formatted("$(NOPE) %d", 5), "$(NOPE) 5");
  EXPECT_EQ(Formatted("$(RECT", 1), "$(RECT");
  EXPECT_EQ(Formatted("$(a-b)"), "$(a-b)");
  // The value changes from run to run, so only length and separators are checked.
  std::string time = Formatted("$(TIME)");
  ASSERT_EQ(time.size(), 8u);
  EXPECT_EQ(time[2], ':');
  EXPECT_EQ(time[5], ':');
  std::string date = Formatted("$(DATE)");
  ASSERT_EQ(date.size(), 8u);
  EXPECT_EQ(date[2], '/');
}

TEST(FormatText, PointersAndWideStringsAtFullWidth) {
  void* pointer = reinterpret_cast<void*>(uintptr_t{0x123456789ABCDEF0});
  EXPECT_EQ(Formatted("%p", pointer), "123456789ABCDEF0");
  // Wide text is UTF-16 and comes out as UTF-8, so U+00E9 becomes two bytes.
  EXPECT_EQ(Formatted("%S/%ls", u"wide", u"\u00E9"), "wide/\xC3\xA9");
}

TEST(FormatText, NeverWritesPastTheBuffer) {
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  // Size 5 leaves room for four characters and the terminator, while the full text has 9 + 5 + 5 =
  // 19.
  int length = FormatText(buffer, 5, "%s and %d", "long text", 12345);
  EXPECT_EQ(length, 19);
  EXPECT_STREQ(buffer, "long");
  EXPECT_EQ(buffer[5], '#');
  // With size 0 not even a terminator is written.
  EXPECT_EQ(FormatText(buffer, 0, "abc"), 3);
  EXPECT_EQ(buffer[0], 'l');
  EXPECT_EQ(FormatText(buffer, 4, "$d", 1234567), 9);
  EXPECT_STREQ(buffer, "1,2");
}

TEST(FormatText, InsertDigitGroupsInPlace) {
  struct Case {
    const char* number;
    const char* grouped;
  };
  // Leading zeros do not count towards a group, text after the number is dropped, and blanks alone
  // give 0.
  const Case cases[] = {
      {"1234", "1,234"},         {"123", "123"},
      {"-1234567.125", "-1,234,567.125"},
      {"  0012345", "  0012,345"}, {"000", "0"},
      {"   ", "0"},             {"12345 rest", "12,345"},
      {"0.5", "0.5"},
  };
  for (const Case& c : cases) {
    char buffer[32];
    std::strcpy(buffer, c.number);
    int length = InsertDigitGroups(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.grouped) << c.number;
    EXPECT_EQ(length, static_cast<int>(std::strlen(c.grouped))) << c.number;
  }
  // Five digits and the terminator fill the buffer, so there is no room for a comma and the number
  // stays as it is.
  char tight[6] = "12345";
  EXPECT_EQ(InsertDigitGroups(tight, sizeof tight), 5);
  EXPECT_STREQ(tight, "12345");
}

TEST(FormatText, CopyFormatSpec) {
  char spec[16];
  EXPECT_EQ(CopyFormatSpec(spec, sizeof spec, "%08.3fRECT"), 6);
  EXPECT_STREQ(spec, "%08.3f");
  // Two characters and the terminator fit, but the result is still the full length of 5.
  EXPECT_EQ(CopyFormatSpec(spec, 3, "%I64d"), 5);
  EXPECT_STREQ(spec, "%I");
}

TEST(FormatText, StringFormat) {
  String s;
  s.Format("%s has $d items", "list", 10000);
  EXPECT_EQ(s, "list has 10,000 items");
  String name("name");
  // The target is also an argument, so its old text must remain readable until the new one is
  // complete.
  s.Format("[%s|%s]", name, s);
  EXPECT_EQ(s, "[name|list has 10,000 items]");
  s.Format("%c%d", 'x', static_cast<short>(-3));
  EXPECT_EQ(s, "x-3");
}

}  // namespace
