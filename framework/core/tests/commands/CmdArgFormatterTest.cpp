/*
 * Tests turning a variable argument list into one line of text and back. A call gives a count,
 * then a tag and its value for each item; parsing takes the same tags with pointers to the
 * destinations. The compiler cannot check such lists, so each value must have exactly the type its
 * tag stands for. Text goes into a fixed-size record or, with a null destination, into the list's
 * own output. Items are matched by position, so even one without text must keep its place.
 */
#include "framework/core/commands/CmdArgFormatter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/base/Array.h"
#include "framework/core/commands/CmdRecordList.h"

namespace {

class CmdArgFormatterTest : public ::testing::Test {
 protected:
  CmdRecordList list;
  // Each test gets a new, zeroed record, so args begins as an empty text.
  CmdRecord record{};
};

TEST_F(CmdArgFormatterTest, FormatsEachTagAndReadsItBack) {
  int32_t i32 = 0;
  uint32_t u32 = 0;
  uint16_t u16 = 0;
  int64_t i64 = 0;
  double d = 0;
  uintptr_t address = 0;
  // Setting bit 40 makes the value wider than 32 bits, so a cut address would show. It is used as
  // a number and never followed.
  const uintptr_t object = reinterpret_cast<uintptr_t>(&record) | (uintptr_t{1} << 40);
  // The braces fix the width of each literal. A plain constant would be passed as an int where the
  // tag reads 64 bits.
  ASSERT_EQ(list.FormatCmdRecordArgs(record.args, sizeof(record.args), 6, kCmdArgInt32, -42, kCmdArgUInt32,
                                     uint32_t{4000000000u}, kCmdArgInt64, int64_t{-1099511627776}, kCmdArgUInt16,
                                     uint16_t{65535}, kCmdArgDouble, 2.5, kCmdArgAddress, object),
            0);
  // Doubles are written with six decimals and addresses as decimal numbers.
  EXPECT_EQ(std::string(record.args),
            "-42, 4000000000, -1099511627776, 65535, 2.500000, " + std::to_string(static_cast<uint64_t>(object)));
  EXPECT_EQ(list.ParseCmdRecordArgs(record.args, 6, kCmdArgInt32, &i32, kCmdArgUInt32, &u32, kCmdArgInt64, &i64,
                                    kCmdArgUInt16, &u16, kCmdArgDouble, &d, kCmdArgAddress, &address),
            0);
  EXPECT_EQ(i32, -42);
  EXPECT_EQ(u32, 4000000000u);
  EXPECT_EQ(i64, -1099511627776);
  EXPECT_EQ(u16, 65535);
  EXPECT_DOUBLE_EQ(d, 2.5);
  EXPECT_EQ(address, object);
}

TEST_F(CmdArgFormatterTest, QuotedTextsDoubleTheirQuotes) {
  const String name("x\"y");
  // String values are passed by address, for an object of that kind cannot portably go through a
  // variable argument list.
  ASSERT_EQ(list.FormatCmdRecordArgs(record.args, sizeof(record.args), 3, kCmdArgChars, "a\"b", kCmdArgString, &name,
                                     kCmdArgChars, "c, d;e"),
            0);
  // A quote inside a text is doubled, so a"b becomes "a""b". Commas and semicolons inside quotes
  // do not end the item.
  EXPECT_STREQ(record.args, "\"a\"\"b\", \"x\"\"y\", \"c, d;e\"");
  char chars[16] = {};
  String text("old");
  char third[16] = {};
  list.ParseCmdRecordArgs(record.args, 3, kCmdArgChars, chars, kCmdArgString, &text, kCmdArgChars, third);
  EXPECT_STREQ(chars, "a\"b");
  EXPECT_STREQ(text.c_str(), "x\"y");
  EXPECT_STREQ(third, "c, d;e");
}

TEST_F(CmdArgFormatterTest, ByteBlocksAreUpperCaseHex) {
  const uint8_t bytes[] = {0x01, 0xAB, 0x00, 0xFF};
  // A byte block takes two values, pointer and size, but counts as one item, hence 2 here. The
  // size must be a size_t, as sizeof gives.
  ASSERT_EQ(list.FormatCmdRecordArgs(record.args, sizeof(record.args), 2, kCmdArgBytes, bytes, sizeof(bytes),
                                     kCmdArgInt32, 7),
            0);
  EXPECT_STREQ(record.args, "01AB00FF, 7");
  struct Case {
    const char* text;
    size_t size;
    std::vector<uint8_t> expected;
  };
  // The 0xEE filling shows which bytes were written. Reading ends at the comma, at a digit without
  // a partner or at the given size, whichever comes first; leading blanks and lower case are
  // accepted.
  const Case cases[] = {
      {"01AB00FF, 7", 8, {0x01, 0xAB, 0x00, 0xFF, 0xEE, 0xEE, 0xEE, 0xEE}},
      {"  01ab0", 8, {0x01, 0xAB, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
      {"01AB00FF", 2, {0x01, 0xAB, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out(8, 0xEE);
    list.ParseCmdRecordArgs(c.text, 1, kCmdArgBytes, out.data(), c.size);
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

TEST_F(CmdArgFormatterTest, ListsOfValuesInQuotes) {
  U32Array values(4, 4);
  for (uint32_t v : {1u, 2u, 3u}) {
    values.Add(v);
  }
  U32Array empty(0, 4);
  ASSERT_EQ(list.FormatCmdRecordArgs(record.args, sizeof(record.args), 3, kCmdArgU32List, &values, kCmdArgU32List,
                                     &empty, kCmdArgInt32, 9),
            0);
  // An empty list still writes its pair of quotes, so the 9 remains the third item.
  EXPECT_STREQ(record.args, "\"1 ,2 ,3\", \"\", 9");
  struct Case {
    const char* text;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"\"1 ,2 ,3\"", {1, 2, 3}},
      {"\"7;8,9\"", {7, 8, 9}},
      {"\"\"", {}},
      {"\"10 ,20 ,30 ,40 ,50 ,60\"", {10, 20, 30, 40, 50, 60}},
  };
  for (const Case& c : cases) {
    U32Array parsed(2, 2);
    // The 99 is left over from earlier use; parsing must replace the contents and not add to them,
    // even when the list in the text is empty.
    parsed.Add(99);
    list.ParseCmdRecordArgs(c.text, 1, kCmdArgU32List, &parsed);
    std::vector<uint32_t> got;
    for (int32_t i = 0; i < parsed.GetCount(); ++i) {
      got.push_back(parsed.GetAt(i));
    }
    EXPECT_EQ(got, c.expected) << c.text;
  }
  U32Array parsed(2, 2);
  int32_t after = 0;
  list.ParseCmdRecordArgs(record.args, 3, kCmdArgU32List, &parsed, kCmdArgU32List, &empty, kCmdArgInt32, &after);
  EXPECT_EQ(parsed.GetCount(), 3);
  EXPECT_EQ(after, 9);
}

TEST_F(CmdArgFormatterTest, ValuesWithoutTextFormKeepTheirPlace) {
  // The value without text leaves an empty place between the commas. It must still be taken from
  // the argument list, or the next tag would be read from the wrong position.
  ASSERT_EQ(list.FormatCmdRecordArgs(nullptr, 0, 3, kCmdArgInt32, 1, kCmdArgPassed, uint32_t{5}, kCmdArgInt32, 2), 0);
  EXPECT_STREQ(list.GetOutput().c_str(), "1, , 2");
  int32_t first = 0;
  uint32_t passed = 77;
  int32_t second = 0;
  list.ParseCmdRecordArgs(list.GetOutput().c_str(), 3, kCmdArgInt32, &first, kCmdArgPassed, &passed, kCmdArgInt32,
                          &second);
  EXPECT_EQ(first, 1);
  // The empty item is stepped over and its destination keeps 77, while the item after it still
  // lands correctly.
  EXPECT_EQ(passed, 77u);
  EXPECT_EQ(second, 2);
}

TEST_F(CmdArgFormatterTest, MissingItemsLeaveDestinationsUntouched) {
  int32_t a = 0;
  int32_t b = 55;
  String s("kept");
  // The text holds one item for three tags. The destinations without an item keep their values, so
  // a caller can set defaults first.
  list.ParseCmdRecordArgs("9", 3, kCmdArgInt32, &a, kCmdArgInt32, &b, kCmdArgString, &s);
  EXPECT_EQ(a, 9);
  EXPECT_EQ(b, 55);
  EXPECT_STREQ(s.c_str(), "kept");
  list.ParseCmdRecordArgs(nullptr, 1, kCmdArgInt32, &b);
  EXPECT_EQ(b, 55);
}

TEST_F(CmdArgFormatterTest, ArgumentsThatDoNotFitTheRecordAreRefused) {
  std::string longText(kCmdArgsSize - 3, 'x');  // quoted: exactly 2047 characters
  // With the terminator this fills the record to its last byte, the longest text that is accepted.
  ASSERT_EQ(list.FormatCmdRecordArgs(record.args, sizeof(record.args), 1, kCmdArgChars, longText.c_str()), 0);
  EXPECT_EQ(std::string(record.args).size(), kCmdArgsSize - 1);

  longText += 'x';
  // Filled with letters first, so the empty text expected after the refusal must have been written
  // by the call.
  std::memset(record.args, 'z', sizeof(record.args));
  EXPECT_EQ(list.FormatCmdRecordArgs(record.args, sizeof(record.args), 1, kCmdArgChars, longText.c_str()), 0x30002);
  EXPECT_STREQ(record.args, "");

  // Each byte takes two digits, so 1024 bytes need 2048 characters, one more than the record can
  // hold beside its terminator.
  std::vector<uint8_t> block(kCmdArgsSize / 2);
  EXPECT_EQ(list.FormatCmdRecordArgs(record.args, sizeof(record.args), 1, kCmdArgBytes, block.data(), block.size()),
            0x30002);
  // Doubling this size overflows size_t, so it has to be refused before any length is worked out
  // or any byte is read.
  EXPECT_EQ(list.FormatCmdRecordArgs(record.args, sizeof(record.args), 1, kCmdArgBytes, block.data(), SIZE_MAX),
            0x30002);
  // The 1023 bytes alone would fit with 2046 digits; the ", 1" brings the text to 2049. The whole
  // call is then refused, and no shortened text is kept.
  EXPECT_EQ(list.FormatCmdRecordArgs(record.args, sizeof(record.args), 2, kCmdArgBytes, block.data(),
                                     block.size() - 1, kCmdArgInt32, 1),
            0x30002);
  EXPECT_EQ(list.FormatCmdRecordArgs(record.args, sizeof(record.args), 1, 12, 0), 0x30002);
  char none = 'n';
  // A size of zero leaves no room even for a terminator, so nothing may be written, not even an
  // empty text.
  EXPECT_EQ(list.FormatCmdRecordArgs(&none, 0, 0), 0x30002);
  EXPECT_EQ(none, 'n');
  EXPECT_STREQ(record.args, "");

  // Without a destination the output text holds any length.
  EXPECT_EQ(list.FormatCmdRecordArgs(nullptr, 0, 1, kCmdArgChars, longText.c_str()), 0);
  // The same 2046 letters that the record refused, and two quotes.
  EXPECT_EQ(static_cast<size_t>(list.GetOutput().GetLength()), longText.size() + 2);
}

}  // namespace
