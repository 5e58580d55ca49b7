/*
 * Checks sets of typed parameter values: copying them, writing them to a byte blob and back, and
 * interpolating one set towards another. Values are first built in a plain array and then assigned
 * to a set, which takes deep copies, so the array can be destroyed at once. Byte and string values
 * own a heap block, and several tests are about who holds it and when it is freed. The blob tests
 * share a fixture set whose exact layout they compute by hand, so a change to the fixture values
 * moves their offsets.
 */
#include "imaging/document/ParameterSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

void SetInt(ParamValue& v, int32_t value, uint16_t animatable = 1) {
  v.SetType(kParamInt);
  // The order is value, minimum, maximum. The limits are carried along but not enforced, so tests
  // may use values far outside them.
  v.i = {value, -1000, 1000};
  v.animatable = animatable;
}

void SetInt64(ParamValue& v, int64_t value) {
  v.SetType(kParamInt64);
  // Both limits are 0 although the values are not, which works because they are not enforced.
  v.i64 = {value, 0, 0};
  v.animatable = 1;
}

void SetDouble(ParamValue& v, double value) {
  v.SetType(kParamDouble);
  v.d = {value, 0.0, 1.0};
  v.animatable = 1;
}

std::vector<uint8_t> Blob(const ParameterSet& set) {
  // The size is asked for first, and the buffer handed to WriteBlob is exactly that long.
  uint32_t size = 0;
  EXPECT_EQ(set.BlobSize(&size), kStatusOk);
  std::vector<uint8_t> blob(size);
  EXPECT_EQ(set.WriteBlob(blob.data(), size), kStatusOk);
  return blob;
}

// A set of one value of each kind.
class MixedSet : public ::testing::Test {
 protected:
  void SetUp() override {
    ParamValue* v = ParamValue::NewArray(6);
    SetInt(v[0], -7);
    // New values start enabled, so a 0 here shows later that the flag really went through the
    // blob.
    v[0].enabled = 0;
    SetInt64(v[1], int64_t{1} << 40);
    SetDouble(v[2], 0.25);
    const uint8_t bytes[] = {1, 2, 3};
    ASSERT_TRUE(v[3].SetBytes(bytes, 3));
    // The second argument is a size in bytes with the terminator: four 16-bit characters are 8
    // bytes, while the stored length is 3.
    ASSERT_TRUE(v[4].SetWideString(u"abc", 8));
    v[5].SetType(kParamNone);
    ASSERT_EQ(set.Assign(v, 6), kStatusOk);
    // The set holds its own copies, so the array and its blocks can go now.
    ParamValue::DestroyArray(v);
  }

  ParameterSet set;
};

TEST_F(MixedSet, BlobRoundTripsEveryType) {
  // A header takes 8 bytes. The numbers store value, minimum and maximum, so 3 x 4 or 3 x 8 bytes;
  // bytes and strings put a 4-byte length before their data. The sum is 131.
  std::vector<uint8_t> blob = Blob(set);
  // 4 + 6 headers + 12 + 24 + 24 + (4 + 3) + (4 + 8) + 0
  EXPECT_EQ(blob.size(), 4u + 48u + 12u + 24u + 24u + 7u + 12u);

  ParameterSet read;
  ASSERT_EQ(read.ReadBlob(blob.data(), static_cast<uint32_t>(blob.size())), kStatusOk);
  ASSERT_EQ(read.count(), 6);
  const ParamValue* v = read.values();
  EXPECT_EQ(v[0].type, kParamInt);
  EXPECT_EQ(v[0].i.value, -7);
  EXPECT_EQ(v[0].i.minimum, -1000);
  EXPECT_EQ(v[0].enabled, 0);
  EXPECT_EQ(v[0].animatable, 1);
  EXPECT_EQ(v[1].i64.value, int64_t{1} << 40);
  EXPECT_EQ(v[2].d.value, 0.25);
  EXPECT_EQ(v[2].d.maximum, 1.0);
  ASSERT_EQ(v[3].bytes.size, 3u);
  EXPECT_EQ(v[3].bytes.data[2], 3);
  ASSERT_EQ(v[4].str.length, 3u);
  EXPECT_EQ(std::u16string(v[4].str.text), u"abc");
  EXPECT_EQ(v[5].type, kParamNone);
  // Writing the result again must give the same bytes, which also covers the fields not compared
  // above.
  EXPECT_EQ(Blob(read), blob);
}

TEST_F(MixedSet, WideStringIsStoredWithItsTerminator) {
  std::vector<uint8_t> blob = Blob(set);
  // The string's payload sits right after the bytes value.
  const size_t at = 4 + (8 + 12) + (8 + 24) + (8 + 24) + (8 + 4 + 3) + 8;
  // The stored length is 8, in bytes and with the terminator. The payload starts at offset 111 and
  // ends at 123, which leaves 8 bytes for the header of the last value.
  const uint8_t expected[] = {8, 0, 0, 0, 0x61, 0, 0x62, 0, 0x63, 0, 0, 0};
  ASSERT_GE(blob.size(), at + sizeof expected);
  EXPECT_EQ(std::memcmp(blob.data() + at, expected, sizeof expected), 0);
}

TEST_F(MixedSet, CopiesAreDeep) {
  ParameterSet copy;
  ASSERT_EQ(copy.CopyFrom(set), kStatusOk);
  ASSERT_EQ(copy.count(), 6);
  EXPECT_NE(copy.values()[3].bytes.data, set.values()[3].bytes.data);
  EXPECT_NE(copy.values()[4].str.text, set.values()[4].str.text);
  // This frees the source's blocks, so a copy that shared them would now read freed memory.
  set.Clear();
  EXPECT_EQ(copy.values()[3].bytes.data[0], 1);
  EXPECT_EQ(std::u16string(copy.values()[4].str.text), u"abc");
}

TEST_F(MixedSet, CopyOfAnEmptySetClears) {
  ParameterSet empty;
  EXPECT_EQ(set.CopyFrom(empty), kStatusOk);
  EXPECT_TRUE(set.empty());
}

TEST_F(MixedSet, ZeroCountBlobLeavesTheSetAsItWas) {
  const uint8_t zeros[16] = {};
  // A count of 0 succeeds without touching the set, so reading such a blob can't be used to clear
  // one; copying from an empty set does clear it.
  EXPECT_EQ(set.ReadBlob(zeros, sizeof zeros), kStatusOk);
  EXPECT_EQ(set.count(), 6);
}

TEST_F(MixedSet, DamagedBlobsAreRejectedWithoutReadingPastTheirSize) {
  const std::vector<uint8_t> good = Blob(set);
  struct Case {
    const char* what;
    std::vector<uint8_t> blob;
  };
  std::vector<uint8_t> cut = good;
  // The last value has no payload, so the missing byte belongs to its header.
  cut.resize(good.size() - 1);
  std::vector<uint8_t> hugeCount = good;
  // The count becomes 0xFFFFFFFF, far more values than 131 bytes can hold.
  hugeCount[0] = hugeCount[1] = hugeCount[2] = hugeCount[3] = 0xFF;
  std::vector<uint8_t> moreValues = good;
  // The count is little-endian, so its first byte turns 6 into 7 and the seventh header would lie
  // past the end.
  moreValues[0] = 7;
  std::vector<uint8_t> longBytes = good;
  // The bytes value's length field claims more than is left.
  const size_t bytesLength = 4 + (8 + 12) + (8 + 24) + (8 + 24) + 8;
  // This is the top byte of the length, at offset 99, so 3 becomes 0x7F000003. That is still
  // positive as a signed number, so a check for negative lengths would not catch it.
  longBytes[bytesLength + 3] = 0x7F;
  const Case cases[] = {
      {"shorter than the count", {1, 0}},
      {"cut in the last value", cut},
      {"count beyond the size", hugeCount},
      {"one value more than stored", moreValues},
      {"bytes running past the end", longBytes},
  };
  for (const Case& c : cases) {
    ParameterSet read;
    ASSERT_EQ(read.CopyFrom(set), kStatusOk);
    EXPECT_EQ(read.ReadBlob(c.blob.data(), static_cast<uint32_t>(c.blob.size())), kStatusFailed) << c.what;
    // A failed read may keep the old six values or leave the set empty, but not something in
    // between.
    EXPECT_TRUE(read.count() == 6 || read.empty()) << c.what;
  }
}

TEST_F(MixedSet, ArraysOfSetsCopyDeep) {
  std::vector<ParameterSet> source(2);
  ASSERT_EQ(source[1].CopyFrom(set), kStatusOk);
  std::vector<ParameterSet> destination(5);
  // The destination takes on the source's size, so its five sets become two.
  ASSERT_EQ(CopyParameterSets(destination, source), kStatusOk);
  ASSERT_EQ(destination.size(), 2u);
  EXPECT_TRUE(destination[0].empty());
  ASSERT_EQ(destination[1].count(), 6);
  EXPECT_NE(destination[1].values()[3].bytes.data, source[1].values()[3].bytes.data);
}

TEST(ParameterSetTest, EmptySetWritesFourZeroBytes) {
  ParameterSet set;
  EXPECT_EQ(Blob(set), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(ParameterSetTest, StringsShorterThanOneCharacterReadAsEmpty) {
  // type 5, flags, n = 1, one byte
  const uint8_t blob[] = {1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0x41};
  ParameterSet set;
  // One byte is less than a 16-bit character, so the read succeeds with length 0 and no block. The
  // text is then null, so callers must look at the length before using it.
  ASSERT_EQ(set.ReadBlob(blob, sizeof blob), kStatusOk);
  EXPECT_EQ(set.values()[0].type, kParamWideString);
  EXPECT_EQ(set.values()[0].str.length, 0u);
  EXPECT_EQ(set.values()[0].str.text, nullptr);
}

TEST(ParameterSetTest, UnknownTypesKeepTheirFlagsAndStayNone) {
  // Type 9 is followed by animatable = 1 and enabled = 0. Both differ from the defaults, so they
  // must have come from the blob.
  const uint8_t blob[] = {1, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0};
  ParameterSet set;
  ASSERT_EQ(set.ReadBlob(blob, sizeof blob), kStatusOk);
  EXPECT_EQ(set.values()[0].type, kParamNone);
  EXPECT_EQ(set.values()[0].animatable, 1);
  EXPECT_EQ(set.values()[0].enabled, 0);
}

TEST(ParamValueTest, EmptyBytesCopyWithoutABlock) {
  ParamValue a;
  ASSERT_TRUE(a.SetBytes(nullptr, 0));
  ParamValue b;
  // With no bytes there is nothing to allocate, so the type is copied while the pointer stays
  // null.
  b.Assign(a);
  EXPECT_EQ(b.type, kParamBytes);
  EXPECT_EQ(b.bytes.size, 0u);
  EXPECT_EQ(b.bytes.data, nullptr);
}

TEST(ParamValueTest, ChangingTheTypeFreesTheBlock) {
  ParamValue v;
  ASSERT_TRUE(v.SetWideString(u"xy", 6));
  // SetType has to free the string's block before the value takes on its new kind, or the pointer
  // to it is lost.
  v.SetType(kParamInt);
  EXPECT_EQ(v.type, kParamInt);
  // Leak checking sees the block if it was not freed.
}

TEST(ParamValueTest, NewValuesAreNoneAndEnabled) {
  ParamValue* v = ParamValue::NewArray(2);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v[1].type, kParamNone);
  EXPECT_EQ(v[1].animatable, 0);
  EXPECT_EQ(v[1].enabled, 1);
  ParamValue::DestroyArray(v);
}

struct InterpolationCase {
  int32_t start;
  int32_t end;
  double t;
  int32_t expected;
};

TEST(ParameterSetTest, IntegersRoundByAddingAHalfAndTruncating) {
  // 12.5 + 0.5 gives 13. Negative results also get +0.5: -2.7 becomes -2.2 and then -2, and -2.2
  // becomes -1.7 and then -1. A t outside 0 to 1 extrapolates, as 2.0 gives 30, and results beyond
  // 32 bits stop at the nearest limit.
  const InterpolationCase cases[] = {
      {10, 20, 0.5, 15},   {10, 20, 0.25, 13}, {10, 20, 0.0, 10},  {10, 20, 1.0, 20},
      {0, -10, 0.27, -2},  {0, -10, 0.22, -1}, {10, 20, 2.0, 30},  {10, 20, -1.0, 0},
      {0, 2000000000, 2.0, INT32_MAX},         {0, -2000000000, 2.0, INT32_MIN},
  };
  for (const InterpolationCase& c : cases) {
    ParameterSet start;
    ParameterSet end;
    ParamValue s;
    ParamValue e;
    SetInt(s, c.start);
    SetInt(e, c.end);
    ASSERT_EQ(start.Assign(&s, 1), kStatusOk);
    ASSERT_EQ(end.Assign(&e, 1), kStatusOk);
    ASSERT_EQ(start.Interpolate(end, c.t), kStatusOk);
    EXPECT_EQ(start.values()[0].i.value, c.expected) << c.start << " to " << c.end << " at " << c.t;
    // The limits are left alone and do not hold the result back, as the large cases above go far
    // beyond 1000.
    EXPECT_EQ(start.values()[0].i.minimum, -1000);
  }
}

TEST(ParameterSetTest, InterpolationByType) {
  ParamValue* s = ParamValue::NewArray(5);
  ParamValue* e = ParamValue::NewArray(5);
  SetInt64(s[0], 100);
  SetInt64(e[0], 201);
  SetDouble(s[1], 1.0);
  SetDouble(e[1], 2.0);
  SetInt(s[2], 1, 0);
  SetInt(e[2], 9, 0);
  s[3].SetWideString(u"a", 4);
  e[3].SetWideString(u"b", 4);
  // Even an animatable string is not blended: it keeps the start text and the call still succeeds.
  s[3].animatable = 1;
  ParameterSet start;
  ParameterSet end;
  ASSERT_EQ(start.Assign(s, 5), kStatusOk);
  ASSERT_EQ(end.Assign(e, 5), kStatusOk);
  ParamValue::DestroyArray(s);
  ParamValue::DestroyArray(e);
  ASSERT_EQ(start.Interpolate(end, 0.3), kStatusOk);
  EXPECT_EQ(start.values()[0].i64.value, 130);  // 130.3 + 0.5 truncated
  EXPECT_DOUBLE_EQ(start.values()[1].d.value, 1.3);
  EXPECT_EQ(start.values()[2].i.value, 1);  // not animatable
  EXPECT_EQ(std::u16string(start.values()[3].str.text), u"a");
}

TEST(ParameterSetTest, InterpolationStopsAtTheFirstTypeMismatch) {
  ParamValue* s = ParamValue::NewArray(3);
  ParamValue* e = ParamValue::NewArray(3);
  SetInt(s[0], 0);
  SetInt(e[0], 10);
  SetInt(s[1], 0);
  SetDouble(e[1], 10.0);
  SetInt(s[2], 0);
  SetInt(e[2], 10);
  ParameterSet start;
  ParameterSet end;
  ASSERT_EQ(start.Assign(s, 3), kStatusOk);
  ASSERT_EQ(end.Assign(e, 3), kStatusOk);
  ParamValue::DestroyArray(s);
  ParamValue::DestroyArray(e);
  // Values are handled in order and nothing is undone on failure: the first is already at 5, while
  // the third, after the mismatch, is still 0. A caller that needs the old values must keep a
  // copy.
  EXPECT_EQ(start.Interpolate(end, 0.5), kStatusFailed);
  EXPECT_EQ(start.values()[0].i.value, 5);
  EXPECT_EQ(start.values()[2].i.value, 0);
}

TEST(ParameterSetTest, InterpolationAgainstAShorterEndSetFails) {
  ParamValue v[2];
  SetInt(v[0], 0);
  SetInt(v[1], 0);
  ParameterSet start;
  ParameterSet end;
  ASSERT_EQ(start.Assign(v, 2), kStatusOk);
  // Both sets come from the same array, so the types agree and the count alone makes this fail.
  ASSERT_EQ(end.Assign(v, 1), kStatusOk);
  EXPECT_EQ(start.Interpolate(end, 0.5), kStatusFailed);
}

}  // namespace
