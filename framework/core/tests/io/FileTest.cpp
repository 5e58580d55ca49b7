/*
 * Checks File by writing a file, reading it back and seeking in it, including positions that need
 * more than 32 bits. The calls return 0 for success and an error code otherwise, and position,
 * size and block length come back through pointers.
 */
#include "framework/core/io/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = (std::filesystem::temp_directory_path() / ("file-test-" + std::to_string(getpid()) + ".bin")).string();
  }
  // Removing a path that does not exist is no error, so tests that create no file can share this.
  void TearDown() override { std::filesystem::remove(m_path); }
  std::string m_path;
};

TEST_F(FileTest, WriteSeekAndReadBack) {
  File out;
  ASSERT_EQ(out.CreateWrite(m_path.c_str()), 0);
  EXPECT_EQ(out.Write("0123456789", 10), 0);
  EXPECT_EQ(out.WriteBlock("abc", 3), 0);
  int64_t position = 0;
  EXPECT_EQ(out.GetPosition(&position), 0);
  // WriteBlock puts an 8-byte length before the data: 10 + 8 + 3 = 21.
  EXPECT_EQ(position, 21);
  EXPECT_EQ(out.Close(), 0);

  File in;
  ASSERT_EQ(in.OpenRead(m_path.c_str()), 0);
  int64_t size = 0;
  EXPECT_EQ(in.GetSize(&size), 0);
  EXPECT_EQ(size, 21);
  // The block starts after the ten digits. Its length must be read first, which leaves the
  // position at the data.
  EXPECT_EQ(in.Seek(10, FILE_BEGIN), 0);
  uint64_t length = 0;
  EXPECT_EQ(in.ReadBlockLength(&length), 0);
  EXPECT_EQ(length, 3u);
  char block[4] = {};
  EXPECT_EQ(in.ReadBlockData(block, length), 0);
  EXPECT_STREQ(block, "abc");
  // 21 - 15 = 6, the offset of the digit '6'.
  EXPECT_EQ(in.Seek(-15, FILE_END), 0);
  char buffer[10];
  EXPECT_EQ(in.Read(buffer, 4), 0);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  // Only 6 bytes remain from here.
  EXPECT_EQ(in.Seek(15, FILE_BEGIN), 0);
  EXPECT_EQ(in.Read(buffer, 10), 0x650002);
}

TEST_F(FileTest, PositionsBeyondFourGigabytes) {
  File out;
  ASSERT_EQ(out.CreateWrite(m_path.c_str()), 0);
  // 5368709127; cut to 32 bits it would come back as 1073741831.
  const int64_t far = (int64_t{5} << 30) + 7;
  EXPECT_EQ(out.Seek(far, FILE_BEGIN), 0);
  int64_t position = 0;
  EXPECT_EQ(out.GetPosition(&position), 0);
  EXPECT_EQ(position, far);
}

TEST_F(FileTest, ClosedAndMissingFiles) {
  File file;
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(file.OpenRead("/nonexistent-corvane-folder/none.bin"), 0x40002);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.CreateWrite("/nonexistent-corvane-folder/none.bin"), 0x40002);
  char c;
  // A closed file gives the same code as a read that runs past the end.
  EXPECT_EQ(file.Read(&c, 1), 0x650002);
  EXPECT_EQ(file.Write(&c, 1), 0x640002);
}

}  // namespace
