// The small dialog helpers: an edit that refuses characters, and the
// printer's default page.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "framework/core/dialogs/CharFilterEdit.h"
#include "framework/core/dialogs/DefaultPageSetup.h"
#include "framework/core/dialogs/FolderBrowser.h"
#include "platform/common_dialogs.h"
#include "platform/desktop.h"
#include "platform/tests/helpers/ModalScript.h"
#include "platform/win32.h"

namespace {

TEST(CharFilterEdit, RefusesTypedCharactersButNotPastedText) {
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 10, 10, 200, 60, nullptr, nullptr, nullptr,
                                nullptr);
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 180, 24, parent, HMENU{5u}, nullptr, nullptr);
  CharFilterEdit filter(String("\\/:"));
  filter.Attach(edit);
  // The characters go in one at a time as WM_CHAR, the way typing arrives. The slash, the
  // backslash and the colon are refused, which leaves abcd.
  for (char c : std::string("a/b\\c:d")) SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
  char text[32] = {};
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "abcd");
  OpenClipboard(parent);
  EmptyClipboard();
  // Four bytes hold x/y and the terminator that CF_TEXT needs. The clipboard wants a movable block
  // and owns it once SetClipboardData succeeds, so the test does not free it.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(block), "x/y", 4);
  GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  // The paste goes in at the caret, behind the d, and not as typed characters, so its slash stays.
  SendMessageA(edit, WM_PASTE, 0, 0);
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "abcdx/y");
  DestroyWindow(parent);
}

TEST(DefaultPageSetup, AnswersLetterWithItsHandlesOrFailsWithoutAPrinter) {
  RECT margins{1, 2, 3, 4};
  POINT paper{};
  HGLOBAL devMode{}, devNames{};
  ASSERT_EQ(GetDefaultPageSetup(margins, paper, devMode, devNames), 0u);
  // Sizes are in thousandths of an inch: 8500 by 11000 is 8.5 by 11 inches, and the left margin is
  // one inch.
  EXPECT_EQ(paper.x, 8500);
  EXPECT_EQ(paper.y, 11000);
  EXPECT_EQ(margins.left, 1000);
  EXPECT_TRUE(devMode);
  EXPECT_TRUE(devNames);
  // After a success both handles belong to the caller.
  GlobalFree(devMode);
  GlobalFree(devNames);

  // This setting would outlast the test, so it is turned back on at the end. Without a printer the
  // margins must keep the values they came with.
  platform::SetPrinterInstalled(false);
  RECT kept{1, 2, 3, 4};
  HGLOBAL none{};
  EXPECT_EQ(GetDefaultPageSetup(kept, paper, none, none), kStatusFailed);
  EXPECT_EQ(kept.right, 3);
  EXPECT_FALSE(none);
  platform::SetPrinterInstalled(true);
}

TEST(FolderBrowser, AnswersTheChosenFolderOrLeavesTheOutputOnCancel) {
  // The process id keeps the folders of simultaneous test runs apart.
  std::filesystem::path home = std::filesystem::temp_directory_path() / ("corv-browse-home-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  // The value is copied into a string because setenv may invalidate the pointer that getenv
  // returned.
  std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  setenv("HOME", home.c_str(), 1);
  struct Case {
    UINT key;
    Status status;
    std::string folder;
  };
  const Case kCases[] = {{VK_RETURN, 0, home.string()}, {VK_ESCAPE, kStatusFailed, "unchanged"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    // Browse does not return until its dialog closes, so the keys come from a script that is
    // started first. Return accepts the home folder and Escape cancels.
    ModalScript script({[&c] {
      InjectKey(c.key, true);
      InjectKey(c.key, false);
    }});
    script.Start();
    String folder("unchanged");
    EXPECT_EQ(FolderBrowser().Browse(HWND{}, 0, folder), c.status);
    EXPECT_EQ(std::string(folder.c_str()), c.folder);
  }
  setenv("HOME", savedHome.c_str(), 1);
  std::filesystem::remove_all(home);
}

}  // namespace
