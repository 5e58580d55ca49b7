// The pixel store's reports reaching a new user: the memory and free-swap
// panes of the status bar, and the warning when the swap folder takes no files.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/tests/helpers/RegistryValues.h"
#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/StatusPanes.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::DesktopPicture;
using corvtest::ListedWindow;
using corvtest::Rgb;
using corvtest::ScreenRect;
using corvtest::UserSession;

constexpr Rgb kText{0, 0, 0};
// A pane's icon and the space around it, before its text.
constexpr int kIconPart = 24;
constexpr unsigned kF4Key = 115;

// The text-coloured pixels of a pane right of its icon.
int TextPixels(const DesktopPicture& desktop, const ScreenRect& pane) {
  int count = 0;
  for (int y = pane.top; y < pane.bottom; ++y) {
    for (int x = pane.left + kIconPart; x < pane.right; ++x) count += desktop.At(x, y) == kText;
  }
  return count;
}

// Values of the program's "App" preferences, written before its start.
void SetAppPreferences(const UserSession& user, const char* folder, DWORD cachingPercentage) {
  constexpr const char* kAppKey = "Software\\Harrowmere\\Corvane\\Frame\\App";
  corvtest::SessionRegistry registry(user.Folders().RegistryFolder());
  corvtest::SetRegistryWord(HKEY_CURRENT_USER, kAppKey, "OverrideDefaultTempFolder", 1);
  corvtest::SetRegistryText(HKEY_CURRENT_USER, kAppKey, "TemporaryFolder", folder);
  corvtest::SetRegistryWord(HKEY_CURRENT_USER, kAppKey, "LayerMan.CachingPercentage", cachingPercentage);
}

// With a picture open the last two panes, memory and free swap space, show
// their figures beside their icons.
TEST(BufferStatusScenarioTest, WithAPictureOpenTheMemoryAndSwapPanesShowTheirFigures) {
  UserSession user("buffer-status-panes");
  const auto window = corvtest::StartWithFieldsPicture(user, user.File("fields.png"), "fields.png");
  ASSERT_TRUE(window);
  std::vector<ScreenRect> panes;
  DesktopPicture desktop;
  const bool filled = user.WaitUntil([&] {
    desktop = user.Shot("picture-open");
    panes = corvtest::StatusPanes(user, desktop);
    return panes.size() >= 2 && TextPixels(desktop, panes[panes.size() - 2]) > 0 &&
           TextPixels(desktop, panes.back()) > 0;
  });
  ASSERT_GE(panes.size(), 2u) << "the status bar shows no panes";
  EXPECT_TRUE(filled) << "memory pane " << TextPixels(desktop, panes[panes.size() - 2]) << " text pixels, swap pane "
                      << TextPixels(desktop, panes.back());
  user.Chord(corvtest::kAltKey, kF4Key);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

// A swap folder nothing can be written to, even by root, with every block
// due for paging out: the warning names the folder, and the program goes on.
TEST(BufferStatusScenarioTest, ASwapFolderThatTakesNoFilesBringsUpTheWarning) {
  constexpr const char* kUnwritable = "/proc/";
  UserSession user("buffer-swap-failed");
  SetAppPreferences(user, kUnwritable, 0);
  const auto window = corvtest::StartWithFieldsPicture(user, user.File("fields.png"), "fields.png");
  ASSERT_TRUE(window);
  const std::string expected = std::string("Unable to swap to temporary swap space (") + kUnwritable + ")";
  std::string shown;
  for (const std::string& text : user.StartBoxes()) {
    if (text.find(expected) != std::string::npos) shown = text;
  }
  if (shown.empty()) {
    const auto box = user.WaitForWindow([&](const ListedWindow& candidate) {
      return candidate.parent == 0 && candidate.className == corvtest::kDialogClass &&
             corvtest::BoxText(user.Corv(), candidate).find(expected) != std::string::npos;
    });
    ASSERT_TRUE(box) << "no swap warning";
    shown = corvtest::BoxText(user.Corv(), *box);
    user.Shot("swap-warning");
    user.Key(corvtest::kReturn);
  }
  EXPECT_NE(shown.find("Please ensure that there is sufficient free space on the drive"), std::string::npos) << shown;
  EXPECT_TRUE(user.WaitForTitled("Doc.Bitmap", "fields.png")) << "the picture went with the warning";
  user.Chord(corvtest::kAltKey, kF4Key);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
