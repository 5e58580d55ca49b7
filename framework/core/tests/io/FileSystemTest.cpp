/*
 * Checks the file system functions against real files: existence, sizes, disk space, deleting,
 * moving, unique names and directory trees. Each test works in a folder that the fixture creates
 * before it and removes after it, and uses std::filesystem to prepare files and to confirm the
 * results independently. Return values differ between the functions: some give 1 or 0, DeleteFiles
 * a count, and MakeUniqueFileName 0 or an error code.
 */
#include "framework/core/io/FileSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The folder name holds the process id and the test name, so tests that run at the same time in
// several processes do not share files.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() /
               ("filesystem-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_folder);
  }
  void TearDown() override { fs::remove_all(m_folder); }

  std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }
  std::string MakeFile(const std::string& name, size_t size = 0) const {
    // The temporary stream is closed at the end of this statement, so the content is written out
    // before the caller gets the path.
    std::ofstream(PathOf(name), std::ios::binary) << std::string(size, 'x');
    return PathOf(name);
  }

  fs::path m_folder;
};

TEST_F(FileSystemTest, ExistenceAndSizes) {
  const std::string file = MakeFile("data.bin", 12345);
  fs::create_directory(PathOf("sub"));
  // FileExists also accepts folders and wildcard patterns; DirectoryExists below is the one that
  // tells a folder from a file.
  EXPECT_EQ(FileExists(file.c_str()), 1);
  EXPECT_EQ(FileExists(PathOf("sub").c_str()), 1);
  EXPECT_EQ(FileExists(PathOf("*.bin").c_str()), 1);
  EXPECT_EQ(FileExists(PathOf("*.none").c_str()), 0);
  EXPECT_EQ(DirectoryExists(PathOf("sub").c_str()), 1);
  EXPECT_EQ(DirectoryExists(file.c_str()), 0);
  EXPECT_EQ(DirectoryExists(PathOf("missing").c_str()), 0);
  String name("old");
  EXPECT_EQ(FindFirstFileName(PathOf("*.bin").c_str(), name), 1);
  EXPECT_STREQ(name.c_str(), "data.bin");
  // A search without a match empties the name, so an earlier result cannot be mistaken for a new
  // one.
  EXPECT_EQ(FindFirstFileName(PathOf("*.none").c_str(), name), 0);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(GetFileSize64(file.c_str()), 12345);
  // A missing file also has size 0, so the size alone cannot tell it from an empty one.
  EXPECT_EQ(GetFileSize64(PathOf("missing").c_str()), 0);
}

TEST_F(FileSystemTest, DirectoryTestLeavesTheCurrentFolderAlone) {
  char before[4096];
  ASSERT_GT(GetCurrentDirectoryA(sizeof(before), before), 0u);
  const std::string sub = PathOf("sub");
  fs::create_directory(sub);
  // Another thread keeps resolving against the current folder meanwhile.
  std::atomic<bool> done{false};
  std::atomic<int> changed{0};
  // The current folder belongs to the whole process. If DirectoryExists entered a folder to test
  // it and then went back, this thread could catch the moment in between.
  std::thread watcher([&] {
    char now[4096];
    while (!done) {
      GetCurrentDirectoryA(sizeof(now), now);
      if (std::string(now) != before) {
        ++changed;
      }
    }
  });
  for (int i = 0; i < 2000; ++i) {
    DirectoryExists(sub.c_str());
  }
  done = true;
  watcher.join();
  // Read after the join, when the watcher can no longer add to it.
  EXPECT_EQ(changed, 0);
}

TEST_F(FileSystemTest, DiskSpace) {
  uint64_t freeToCaller = 0;
  uint64_t total = 0;
  uint64_t freeBytes = 0;
  EXPECT_EQ(GetDiskSpace(m_folder.c_str(), &freeToCaller, &total, &freeBytes), 1);
  EXPECT_GT(total, 0u);
  EXPECT_GE(total, freeBytes);
  EXPECT_EQ(freeToCaller, freeBytes);
  // A null path and null outputs are accepted, so a caller can ask for just one figure.
  EXPECT_EQ(GetDiskSpace(nullptr, nullptr, &total, nullptr), 1);
}

TEST_F(FileSystemTest, DeleteFilesByPattern) {
  for (const char* name : {"a.tmp", "b.tmp", "c.tmp", "keep.dat"}) {
    MakeFile(name);
  }
  EXPECT_EQ(DeleteFiles(PathOf("*.tmp").c_str()), 3);
  EXPECT_TRUE(fs::exists(PathOf("keep.dat")));
  EXPECT_FALSE(fs::exists(PathOf("a.tmp")));
  EXPECT_EQ(DeleteFiles(PathOf("*.tmp").c_str()), 0);
}

TEST_F(FileSystemTest, MovesReplaceOnlyWhenAsked) {
  const std::string from = MakeFile("from", 3);
  const std::string to = MakeFile("to", 7);
  // Without the flag an occupied target makes the move fail, and the target keeps its 7 bytes.
  EXPECT_EQ(MoveFileWithFallback(from.c_str(), to.c_str(), 0), 0);
  EXPECT_EQ(fs::file_size(to), 7u);
  EXPECT_EQ(MoveFileWithFallback(from.c_str(), to.c_str(), kMoveReplaceExisting), 1);
  EXPECT_EQ(fs::file_size(to), 3u);
  EXPECT_FALSE(fs::exists(from));
}

TEST_F(FileSystemTest, MoveAcrossDevicesCopiesOnlyWithItsFlag) {
  struct stat here;
  struct stat shm;
  // A plain rename cannot cross devices, so the test needs two different device numbers.
  if (stat(m_folder.c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev) {
    GTEST_SKIP() << "no second device to move to";
  }
  const std::string from = MakeFile("across", 5);
  const std::string to = "/dev/shm/corvane-move-" + std::to_string(getpid());
  EXPECT_EQ(MoveFileWithFallback(from.c_str(), to.c_str(), 0), 0);
  EXPECT_FALSE(fs::exists(to));
  EXPECT_EQ(MoveFileWithFallback(from.c_str(), to.c_str(), kMoveCopyAcrossDevices), 1);
  EXPECT_EQ(fs::file_size(to), 5u);
  // The target lies outside the fixture's folder, so TearDown would not remove it.
  fs::remove(to);
}

TEST_F(FileSystemTest, UniqueNamesSkipOccupiedOnes) {
  struct Case {
    uint32_t seed;
    std::vector<std::string> occupied;
    std::string expected;
  };
  // The low 16 bits of the seed become four lowercase hex digits. 16 gives 0010, which is taken,
  // so 0011 follows; 0x1FFFF gives ffff, also taken, and the search wraps round to 0000.
  const Case cases[] = {
      {16, {"PUn0010.tmp"}, "PUn0011.tmp"},
      {0x1FFFF, {"PUnffff.tmp"}, "PUn0000.tmp"},
      {0xABCD, {}, "PUnabcd.tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    for (const std::string& name : c.occupied) {
      MakeFile(name);
    }
    String name;
    EXPECT_EQ(MakeUniqueFileName(m_folder.c_str(), "PUn", c.seed, "tmp", name), 0);
    EXPECT_EQ(std::string(name.c_str()), PathOf(c.expected));
    // The name is reserved by creating an empty file.
    EXPECT_TRUE(fs::exists(PathOf(c.expected)));
    EXPECT_EQ(fs::file_size(PathOf(c.expected)), 0u);
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
  }
  String name;
  EXPECT_EQ(MakeUniqueFileName((m_folder.string() + "/").c_str(), "PIO", 0, "tmp", name), 0);
  // A second slash after the folder's own one would make the name one character longer.
  EXPECT_EQ(name.GetLength(), static_cast<int>(PathOf("PIO0000.tmp").size()));
  EXPECT_EQ(MakeUniqueFileName(PathOf("missing").c_str(), "PIO", 1, "tmp", name), 0x640002);
}

TEST_F(FileSystemTest, DirectoryTrees) {
  const std::string deep = PathOf("one/two/three");
  EXPECT_EQ(CreateDirectoryTree(deep.c_str(), nullptr), 1);
  EXPECT_TRUE(fs::is_directory(deep));
  // Neither a trailing slash nor an existing tree counts as a failure.
  EXPECT_EQ(CreateDirectoryTree((deep + "/").c_str(), nullptr), 1);
  EXPECT_EQ(CreateDirectoryTree(deep.c_str(), nullptr), 1);
  const std::string file = MakeFile("plain");
  // A plain file in the middle of the path cannot become a folder, so the call gives 0.
  EXPECT_EQ(CreateDirectoryTree((file + "/below").c_str(), nullptr), 0);
}

}  // namespace
