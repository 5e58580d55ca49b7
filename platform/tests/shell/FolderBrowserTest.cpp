// The folder browser on a home folder of the test's own: choosing by keys,
// cancelling, a path past MAX_PATH, and the item list freed (ASan checks).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/desktop.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/tests/helpers/ModalScript.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a small folder tree with HOME pointing at it, so the browser's top row and its
// subfolders are known in advance.
class FolderBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("corv-browse-" + std::to_string(getpid()));
    fs::create_directories(root_ / "alpha" / "inner");
    fs::create_directories(root_ / "beta");
    // No expected listing has this folder, so a browser that showed dot folders would fail the key
    // test.
    fs::create_directories(root_ / ".hidden");
    const char* home = std::getenv("HOME");
    savedHome_ = home != nullptr ? home : "";
    setenv("HOME", root_.c_str(), 1);
  }
  void TearDown() override {
    setenv("HOME", savedHome_.c_str(), 1);
    fs::remove_all(root_);
  }
  static void Press(UINT key) {
    InjectKey(key, true);
    InjectKey(key, false);
  }
  // Reads the rows of the list in whichever dialog is active, so it has to run as a script step
  // while the browser is open.
  static std::vector<std::string> Shown() {
    HWND tree = GetDlgItem(GetActiveWindow(), 14147);
    std::vector<std::string> shown;
    int count = static_cast<int>(SendMessageA(tree, LB_GETCOUNT, 0, 0));
    for (int k = 0; k < count; ++k) {
      char text[512] = {};
      SendMessageA(tree, LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(text));
      shown.push_back(text);
    }
    return shown;
  }
  fs::path root_;
  std::string savedHome_;
};

TEST_F(FolderBrowser, ArrowKeysOpenFoldersAndOkTakesTheChosenOne) {
  std::vector<std::string> first, second;
  // The steps run while SHBrowseForFolderA holds the thread in its modal loop. The first Down
  // lands on alpha and opens it, which puts inner on the next row for the second Down.
  ModalScript script({[&] { first = Shown(); }, [] { Press(VK_DOWN); }, [] { Press(VK_DOWN); },
                      [&] { second = Shown(); }, [] { Press(VK_RETURN); }});
  script.Start();
  char name[MAX_PATH] = {};
  BROWSEINFOA info{};
  info.pszDisplayName = name;
  info.lpszTitle = "Pick one";
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST list = SHBrowseForFolderA(&info);
  ASSERT_NE(list, nullptr);
  // Each level is indented by four spaces, and the file system root comes last.
  EXPECT_EQ(first, (std::vector<std::string>{root_.string(), "    alpha", "    beta", "/"}));
  EXPECT_EQ(second, (std::vector<std::string>{root_.string(), "    alpha", "        inner", "    beta", "/"}));
  char path[MAX_PATH] = {};
  ASSERT_TRUE(SHGetPathFromIDListA(list, path));
  EXPECT_EQ(std::string(path), (root_ / "alpha" / "inner").string());
  EXPECT_STREQ(name, "inner");
  IMalloc* malloc = nullptr;
  ASSERT_EQ(SHGetMalloc(&malloc), S_OK);
  // The caller owns the returned list and gives it back through the task allocator.
  malloc->Free(list);
}

TEST_F(FolderBrowser, CancelAnswersNothing) {
  ModalScript script({[] { Press(VK_ESCAPE); }});
  script.Start();
  BROWSEINFOA info{};
  EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
}

TEST_F(FolderBrowser, APathPastMaxPathIsRefusedWithoutWritingBeyondIt) {
  // Each name is short enough for the file system, but the two together make over 400 characters,
  // past the 260 of MAX_PATH.
  fs::path deep = root_ / std::string(200, 'd') / std::string(200, 'e');
  fs::create_directories(deep);
  setenv("HOME", deep.c_str(), 1);
  ModalScript script({[] { Press(VK_RETURN); }});
  script.Start();
  BROWSEINFOA info{};
  LPITEMIDLIST list = SHBrowseForFolderA(&info);
  ASSERT_NE(list, nullptr);
  // The buffer is longer than MAX_PATH and filled with a marker, so a write inside or just past
  // the limit shows.
  char path[MAX_PATH + 16];
  std::memset(path, 'x', sizeof path);
  EXPECT_FALSE(SHGetPathFromIDListA(list, path));
  for (char c : path) EXPECT_EQ(c, 'x');
  CoTaskMemFree(list);
}

}  // namespace
