/*
 * Checks the process's private temporary folder, the names made in it, and the removal of folders
 * left by ended processes. A folder counts as in use while its .lock file is locked; an unlocked
 * one marks it as stale, and a folder without the file is left alone. Tests about removal work in
 * a parent folder of their own, while the first two use the folder that GetTempPathA gives this
 * process.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "kernel/TempFolder.h"
#include "platform/kernel.h"

namespace {

// For a short buffer GetTempPathA answers the size it needs, so a length not below the buffer size
// counts as failure. Both kinds of failure become an empty string.
std::string TempPath() {
  char path[MAX_PATH];
  DWORD length = GetTempPathA(sizeof path, path);
  return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

TEST(TempFiles, FolderIsPrivateToTheProcess) {
  std::string path = TempPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), '/');
  EXPECT_NE(path.find("corvane-tmp-" + std::to_string(getpid()) + "-"), std::string::npos);
  struct stat info {};
  // lstat doesn't follow links, so a symbolic link in the folder's place would fail the directory
  // check.
  ASSERT_EQ(lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(TempPath(), path) << "one folder for the whole run";
  char small[4];
  EXPECT_EQ(GetTempPathA(sizeof small, small), path.size() + 1);
}

TEST(TempFiles, NamesAreCreatedExclusively) {
  std::string folder = TempPath();
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    char name[MAX_PATH];
    // The number 0 asks for a free name and creates an empty file to reserve it. The prefix counts
    // for three characters, so FLIPPANT gives FLI.
    UINT unique = GetTempFileNameA(folder.c_str(), "FLIPPANT", 0, name);
    ASSERT_NE(unique, 0u);
    std::string text(name);
    EXPECT_EQ(text.rfind(folder + "FLI", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 4), ".TMP");
    EXPECT_TRUE(std::filesystem::exists(text));
    EXPECT_EQ(std::filesystem::file_size(text), 0u);
    names.insert(text);
  }
  EXPECT_EQ(names.size(), 20u);

  char name[MAX_PATH];
  // A given number is written in upper-case hexadecimal and returned unchanged.
  EXPECT_EQ(GetTempFileNameA(folder.c_str(), "ABC", 0x1F2E, name), 0x1F2Eu);
  EXPECT_EQ(std::string(name), folder + "ABC1F2E.TMP");
  EXPECT_FALSE(std::filesystem::exists(name)) << "a given number only makes the name";

  // A link planted under a free name must never be followed.
  std::string target = folder + "target";
  // The target doesn't exist, so these links dangle. Creating a file through one of them would
  // bring the target into being, which the check after the loop would notice.
  for (UINT n = 1; n <= 0x10; ++n) {
    char planted[MAX_PATH];
    GetTempFileNameA(folder.c_str(), "LNK", n, planted);
    symlink(target.c_str(), planted);
  }
  EXPECT_NE(GetTempFileNameA(folder.c_str(), "LNK", 0, name), 0u);
  EXPECT_FALSE(std::filesystem::exists(target));

  EXPECT_EQ(GetTempFileNameA((folder + "absent").c_str(), "X", 0, name), 0u);
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

TEST(TempFiles, StaleFoldersOfDeadProcessesAreRemoved) {
  std::string parent = (std::filesystem::temp_directory_path() / "corv-stale-XXXXXX").string();
  ASSERT_NE(mkdtemp(parent.data()), nullptr);
  std::string stale = parent + "/corvane-tmp-1-dead";
  std::string live = parent + "/corvane-tmp-2-live";
  std::string unrelated = parent + "/corvane-tmp-3-nolock";
  for (const std::string& folder : {stale, live, unrelated}) std::filesystem::create_directory(folder);
  // The stream closes at once and nobody locks the file, which is how the folder of an ended
  // process looks. The numbers in the three names don't matter here.
  std::ofstream(stale + "/.lock");
  std::ofstream(stale + "/swap.tmp") << "left behind";
  int liveLock = open((live + "/.lock").c_str(), O_RDWR | O_CREAT, 0600);
  // Zeroed fields make the lock cover the whole file. F_OFD_SETLK ties it to this open file and
  // not to the process, so RemoveStale meets a conflict even though it runs in the same process.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(liveLock, F_OFD_SETLK, &lock), 0);

  platform::TempFolder::RemoveStale(parent);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(live)) << "its process still holds the lock";
  EXPECT_TRUE(std::filesystem::exists(unrelated)) << "no lock file: still being made";
  // Closing gives up the lock, so it has to come after the checks.
  close(liveLock);
  std::filesystem::remove_all(parent);
}

TEST(TempFiles, APrivateFolderInsideAChosenFolderLeavesTheUsersFilesAlone) {
  std::string parent = (std::filesystem::temp_directory_path() / "corv-chosen-XXXXXX").string();
  ASSERT_NE(mkdtemp(parent.data()), nullptr);
  std::ofstream(parent + "/notes.lm") << "the user's own";
  std::ofstream(parent + "/PUn0001.crv") << "the user's own";
  // An unlocked leftover beside the user's files: making the private folder must clear it away and
  // touch neither file.
  std::filesystem::create_directory(parent + "/corvane-tmp-1-dead");
  std::ofstream(parent + "/corvane-tmp-1-dead/.lock");

  char path[MAX_PATH];
  const DWORD length = PlatformPrivateFolderIn(parent.c_str(), path, sizeof path);
  ASSERT_GT(length, 0u);
  const std::string made(path, length);
  EXPECT_EQ(made.rfind(parent + "/corvane-tmp-" + std::to_string(getpid()) + "-", 0), 0u) << made;
  struct stat info {};
  ASSERT_EQ(lstat(made.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The trailing slash must not be doubled in the result, so the length is the same as before.
  EXPECT_EQ(PlatformPrivateFolderIn((parent + "/").c_str(), path, sizeof path), length) << "one folder a parent";
  EXPECT_FALSE(std::filesystem::exists(parent + "/corvane-tmp-1-dead"));
  EXPECT_TRUE(std::filesystem::exists(parent + "/notes.lm"));
  EXPECT_TRUE(std::filesystem::exists(parent + "/PUn0001.crv"));
  // A relative parent is refused with 0.
  EXPECT_EQ(PlatformPrivateFolderIn("relative", path, sizeof path), 0u);
  std::filesystem::remove_all(parent);
}

}  // namespace
