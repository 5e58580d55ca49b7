/*
 * Checks DataStream over a block of memory and over a real file. The memory tests read from ten
 * digits in which each character equals its own offset, so the next byte read tells where a seek
 * has landed. Streams come from OpenMemory or OpenFile and go back through Close, which
 * MemoryStream does for the tests that just need an open block.
 */
#include "framework/core/io/DataStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The array also holds a terminator as its eleventh byte. Streams are opened with length 10, so
// that byte lies outside the block.
const char kTen[] = "0123456789";

struct MemoryStream {
  DataStream* stream = DataStream::OpenMemory(kTen, 10);
  ~MemoryStream() { DataStream::Close(stream); }
};

// Reading moves the position on by one, so a call both shows the position and changes it.
char NextByte(DataStream* stream) {
  char c = 0;
  EXPECT_EQ(DataStream::Read(&c, 1, 1, stream), 1u);
  return c;
}

TEST(DataStreamTest, MemoryOpenRefusesEmptyBlocks) {
  EXPECT_EQ(DataStream::OpenMemory(nullptr, 10), nullptr);
  EXPECT_EQ(DataStream::OpenMemory(kTen, 0), nullptr);
  EXPECT_EQ(DataStream::OpenMemory(kTen, -1), nullptr);
}

TEST(DataStreamTest, MemoryReadGivesWholeItemsOnly) {
  MemoryStream m;
  char buffer[12] = {};
  // Ten bytes hold two whole items of four. The two bytes left over are not consumed: the next
  // read of four gives 0, and single-byte items still fetch them.
  EXPECT_EQ(DataStream::Read(buffer, 4, 3, m.stream), 2u);
  EXPECT_EQ(std::string(buffer, 8), "01234567");
  EXPECT_EQ(DataStream::Read(buffer, 4, 3, m.stream), 0u);
  EXPECT_EQ(DataStream::Read(buffer, 1, 5, m.stream), 2u);
  EXPECT_EQ(DataStream::Read(buffer, 1, 5, m.stream), 0u);
  EXPECT_EQ(DataStream::Read(buffer, 0, 5, m.stream), 0u);
}

TEST(DataStreamTest, MemoryReadWithHugeCountStaysInsideTheBlock) {
  MemoryStream m;
  char buffer[10];
  // 2 * SIZE_MAX does not fit in size_t, so the count must be limited by the bytes left: 10 / 2 =
  // 5 items.
  EXPECT_EQ(DataStream::Read(buffer, 2, SIZE_MAX, m.stream), 5u);
}

TEST(DataStreamTest, MemorySeekClampsIntoTheBlock) {
  struct Case {
    int64_t offset;
    int origin;
    char expected;
  };
  // From SEEK_END the offset counts backwards from the last byte: 9 - 3 = 6 gives '6', while -9
  // would lead to 18 and is held at 9. The INT64 limits must clamp as well instead of overflowing.
  const Case cases[] = {
      {20, SEEK_SET, '9'}, {3, SEEK_END, '6'},  {0, SEEK_END, '9'},         {50, SEEK_END, '0'},
      {-5, SEEK_SET, '0'}, {-9, SEEK_END, '9'}, {INT64_MIN, SEEK_END, '9'}, {INT64_MAX, SEEK_END, '0'},
      {4, SEEK_SET, '4'},
  };
  for (const Case& c : cases) {
    MemoryStream m;
    EXPECT_EQ(DataStream::Seek(m.stream, c.offset, c.origin), 0);
    EXPECT_EQ(NextByte(m.stream), c.expected) << c.offset << " from " << c.origin;
  }
}

TEST(DataStreamTest, MemorySeekFromCurrentPosition) {
  const int64_t offsets[] = {-100, INT64_MIN, INT64_MAX};
  const char expected[] = {'0', '0', '9'};
  for (size_t i = 0; i < 3; ++i) {
    MemoryStream m;
    // Two reads put the position at 2, so the offsets lead out of the block on both sides.
    NextByte(m.stream);
    NextByte(m.stream);
    DataStream::Seek(m.stream, offsets[i], SEEK_CUR);
    EXPECT_EQ(NextByte(m.stream), expected[i]);
  }
  MemoryStream m;
  NextByte(m.stream);
  DataStream::Seek(m.stream, 2, SEEK_CUR);
  EXPECT_EQ(NextByte(m.stream), '3');
}

TEST(DataStreamTest, CloseAnswers) {
  EXPECT_EQ(DataStream::Close(nullptr), -1);
  EXPECT_EQ(DataStream::Close(DataStream::OpenMemory(kTen, 10)), 0);
}

TEST(DataStreamTest, MemoryStreamsAreNotWritable) {
  MemoryStream m;
  EXPECT_EQ(DataStream::Write("x", 1, 1, m.stream), 0u);
  EXPECT_EQ(DataStream::Write("x", 1, 1, nullptr), 0u);
  EXPECT_EQ(DataStream::Flush(m.stream), 0);
  EXPECT_EQ(DataStream::Flush(nullptr), -1);
  // The refused write above gives 0 items without setting the error state.
  EXPECT_EQ(DataStream::HasError(m.stream), 0);
}

TEST(DataStreamTest, FileWriteThenRead) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("datastream-" + std::to_string(getpid()) + ".bin");
  DataStream* out = DataStream::OpenFile(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(DataStream::Write(kTen, 2, 5, out), 5u);
  EXPECT_EQ(DataStream::Flush(out), 0);
  EXPECT_EQ(DataStream::HasError(out), 0);
  EXPECT_EQ(DataStream::Close(out), 0);

  DataStream* in = DataStream::OpenFile(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(DataStream::Seek(in, 7, SEEK_SET), 0);
  char buffer[4] = {};
  // Three bytes remain after offset 7, so a request for four comes back short.
  EXPECT_EQ(DataStream::Read(buffer, 1, 4, in), 3u);
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(DataStream::Close(in), 0);
  std::filesystem::remove(path);
}

TEST(DataStreamTest, FileOpenInMissingFolderGivesNull) {
  EXPECT_EQ(DataStream::OpenFile("/nonexistent-folder-of-corvane/x.bin", "wb"), nullptr);
}

}  // namespace
