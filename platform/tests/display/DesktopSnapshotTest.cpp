/*
 * Checks both ways a desktop picture reaches disk: at process exit, to the path in
 * CORV_DESKTOP_PNG, and on a SaveNew call, as a new file in the working folder. Exit saving is
 * tried in a forked child, because it needs a process that really ends; the parent then inspects
 * what was left. Both tests work in a temporary folder that the fixture makes and removes, and
 * judge the files by the size in their PNG headers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "display/DesktopSnapshot.h"
#include "platform/desktop.h"

namespace {

namespace fs = std::filesystem;

// Width and height from a PNG's header; 0 by 0 for anything else.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // A file shorter than 24 bytes fails the read, so a missing or cut-off file also gives 0 by 0.
  if (!in || !std::equal(signature, signature + 8, header)) return {0, 0};
  auto word = [&](int at) {
    // PNG numbers are big-endian: the bytes 00 00 01 40 give 320. Width starts at byte 16, after
    // the signature and the chunk's length and type, and height at byte 20.
    return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 | uint32_t{header[at + 2]} << 8 | header[at + 3];
  };
  return {word(16), word(20)};
}

class DesktopSnapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "corv-snapshot-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A child process with a 320 by 200 desktop exits with CORV_DESKTOP_PNG
  // set to `target` (unset for null); answers its exit status.
  static int ExitWith(const char* target) {
    // The environment and desktop size change in the child alone, so the cases don't affect one
    // another.
    pid_t child = fork();
    if (child == 0) {
      if (target != nullptr) {
        setenv("CORV_DESKTOP_PNG", target, 1);
      } else {
        unsetenv("CORV_DESKTOP_PNG");
      }
      SetDesktopSize(320, 200);
      // std::exit runs exit handlers and static destructors, which _exit would skip.
      std::exit(0);
    }
    // The status is 0 after a normal exit with code 0, and stays -1 if waitpid fails.
    int status = -1;
    waitpid(child, &status, 0);
    return status;
  }

  fs::path folder_;
};

TEST_F(DesktopSnapshot, ExitSavesTheDesktopWhereTheEnvironmentSays) {
  struct Case {
    const char* name;
    fs::path target;  // empty: the variable is unset
    bool saved;
  };
  const Case cases[] = {
      {"unset", {}, false},
      {"a new file", folder_ / "desktop.png", true},
      {"over an older file", folder_ / "old.png", true},
      {"into a missing folder", folder_ / "missing" / "desktop.png", false},
  };
  // This text gives 0 by 0 in PngSize, so finding 320 by 200 later proves the file was replaced.
  std::ofstream(folder_ / "old.png") << "not a picture";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The exit status must be 0 even when the picture can't be written, as with the missing
    // folder.
    EXPECT_EQ(ExitWith(c.target.empty() ? nullptr : c.target.c_str()), 0);
    if (c.target.empty()) continue;
    EXPECT_EQ(PngSize(c.target), (std::pair<uint32_t, uint32_t>(c.saved ? 320 : 0, c.saved ? 200 : 0)));
  }
  // Nothing but the pictures is left behind.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"desktop.png", "old.png"}));
}

TEST_F(DesktopSnapshot, EachRequestMakesANewFileInTheWorkingFolder) {
  fs::path before = fs::current_path();
  fs::current_path(folder_);
  platform::DesktopSnapshot::SaveNew();
  platform::DesktopSnapshot::SaveNew();
  fs::current_path(before);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder_)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 2u);
  for (const fs::path& file : files) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(file.filename().string().rfind("corvane-desktop-", 0), 0u) << file;
    EXPECT_EQ(file.extension(), ".png");
    EXPECT_NE(PngSize(file).first, 0u) << file;
  }
}

}  // namespace
