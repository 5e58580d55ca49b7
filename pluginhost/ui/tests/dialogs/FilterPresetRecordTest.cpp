// The filter dialog's preset record: its layout, and damaged records that
// must leave what they would fill untouched.
#include "pluginhost/ui/dialogs/FilterPresetRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/core/base/Memory.h"

namespace {

// Fills the set with one integer parameter per level, in list order. The array is destroyed here
// while the tests go on reading the set, so this relies on Assign keeping a copy of its own.
void SetLevels(ParameterSet& set, std::initializer_list<int32_t> levels) {
  ParamValue* values = ParamValue::NewArray(levels.size());
  int n = 0;
  for (int32_t level : levels) {
    values[n].SetType(kParamInt);
    values[n++].i = {level, 0, 255};
  }
  ASSERT_EQ(set.Assign(values, static_cast<int32_t>(levels.size())), kStatusOk);
  ParamValue::DestroyArray(values);
}

// Writes a preset whose start and end sets differ in their first level only, 10 against 200, so a
// reader that swaps the two sets is noticed. The writer's block is copied into the vector before
// MemFree takes it back.
std::vector<uint8_t> Record(const char* name, uint32_t vary) {
  ParameterSet start, end;
  SetLevels(start, {10, 20});
  SetLevels(end, {200, 20});
  void* block = nullptr;
  uint32_t size = 0;
  EXPECT_EQ(WriteFilterPreset(name, vary, start, end, &block, &size), kStatusOk);
  std::vector<uint8_t> bytes(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
  MemFree(block);
  return bytes;
}

// Copies the four bytes out, because a word's place depends on the lengths before it and need not
// be aligned. The caller keeps at + 4 within the record.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

TEST(FilterPresetRecordTest, TheNameFieldIsTwiceTheLengthAndTwoBytesAndTheSetsComeBack) {
  const std::vector<uint8_t> bytes = Record("PAVIX.BMPGaussianBlurCF", 1);
  // The name has 23 characters, so its field takes 2 * 23 + 2 = 48 bytes.
  ASSERT_EQ(WordAt(bytes, 0), 48u);
  EXPECT_EQ(std::memcmp(bytes.data() + 4, "PAVIX.BMPGaussianBlurCF", 23), 0);
  // The 23 characters fill only bytes 4 to 26; the rest of the field, bytes 27 to 51, has to be
  // zero.
  for (size_t i = 4 + 23; i < 4 + 48; ++i) EXPECT_EQ(bytes[i], 0) << i;
  // The vary word follows the name field directly, at 4 + 48 = 52.
  EXPECT_EQ(WordAt(bytes, 52), 1u);

  FilterPresetRecord read;
  ASSERT_EQ(ReadFilterPreset(bytes.data(), static_cast<uint32_t>(bytes.size()), read), kStatusOk);
  EXPECT_EQ(read.name, "PAVIX.BMPGaussianBlurCF");
  EXPECT_EQ(read.vary, 1u);
  ASSERT_EQ(read.start.count(), 2);
  EXPECT_EQ(read.start.values()[0].i.value, 10);
  ASSERT_EQ(read.end.count(), 2);
  EXPECT_EQ(read.end.values()[0].i.value, 200);
}

TEST(FilterPresetRecordTest, ALengthRunningPastTheRecordChangesNothing) {
  const std::vector<uint8_t> good = Record("PAVIX.X", 1);
  const uint32_t nameBytes = WordAt(good, 0);
  // Skips the name's length word, the name and the vary word. "PAVIX.X" has 7 characters and so 16
  // name bytes, which puts the start set's length at 24.
  const size_t startLength = 8 + nameBytes;
  const size_t endLength = startLength + 4 + WordAt(good, startLength);
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  };
  // Each row overwrites one length word. 0xFFFFFFF0 is near enough to the 32-bit limit that adding
  // 16 wraps to 0, and 0x7FFFFFFF is the largest signed value. The last row is the smallest
  // possible overrun, a single byte.
  const Case cases[] = {
      {"name", 0, 0xFFFFFFF0u},
      {"start", startLength, static_cast<uint32_t>(good.size())},
      {"end", endLength, 0x7FFFFFFFu},
      {"end one byte long", endLength, WordAt(good, endLength) + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    std::memcpy(bytes.data() + c.at, &c.value, 4);
    FilterPresetRecord read;
    // The values 7 and 1 differ from the record's own 1 and 10, so a partial read shows. In the
    // "end" rows the name, vary word and start set are still intact, so the reader may fill its
    // output only once the end set has been checked too.
    read.vary = 7;
    SetLevels(read.start, {1});
    EXPECT_EQ(ReadFilterPreset(bytes.data(), static_cast<uint32_t>(bytes.size()), read), 0x40002u);
    EXPECT_EQ(read.vary, 7u);
    ASSERT_EQ(read.start.count(), 1);
    EXPECT_EQ(read.start.values()[0].i.value, 1);
  }
  // Cut short anywhere.
  for (size_t size = 0; size < good.size(); size += 3) {
    // Only the size passed is short; the bytes behind it are still there. A reader that ignores
    // the size would therefore succeed, and the status check catches it.
    FilterPresetRecord read;
    EXPECT_EQ(ReadFilterPreset(good.data(), static_cast<uint32_t>(size), read), 0x40002u) << size;
  }
}

}  // namespace
