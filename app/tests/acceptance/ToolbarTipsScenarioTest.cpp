// A new user learns the toolbars by pointing at them: every button of every
// toolbar of the main frame, each bar shown through View > Toolbars, shows
// its tip and puts its prompt into the status bar, and the status bar says
// "Ready" again once the pointer has left it.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::ListedWindow;
using corvtest::PicturePixels;
using corvtest::Rgb;
using corvtest::ScreenRect;
using corvtest::UserSession;

constexpr const char* kTipClass = "tooltips_class32";
constexpr int kButtonWidth = 23;
constexpr int kSeparatorWidth = 8;
// The menu bar right of its last menu, where nothing else writes to the
// status bar (the workspace does, for its links).
constexpr int kRestX = 1000, kRestY = 27;
// Two texts differ in hundreds of pixels; the status bar now and then keeps
// a few pixels of the text before "Ready".
constexpr size_t kStrayPixels = 40;

// Each toolbar's row, left to right: b a button, | a separator.
const std::map<std::string, std::string> kToolbars = {
    {"Pages", "bbbb|b|bbb|"},        {"Standard", "bbb|bbbbb|bb|bb|"}, {"Grid and Rulers", "bbb|bbbb|"},
    {"Animation", "bb|bb|bb|b|b|b|bbb|"}, {"Channels", "bbbb|bbbbb|"},  {"Image", "b|bb|bb|b|"},
    {"Layer", "bb|bbbb|bbb|"},       {"Selection", "bbb|b|bb|b|bbb"},  {"Transport", "bbbb|b|bb|b|"},
    {"Window", "bbbbb|bbb|"},        {"Zoom", "bbb|bb|"},
};

std::set<std::string> ShownToolbars(UserSession& user) {
  std::set<std::string> shown;
  for (const auto& [title, row] : kToolbars) {
    if (user.Panel(title)) shown.insert(title);
  }
  return shown;
}

// View > Toolbars, the item the given number of places down.
void ToggleToolbar(UserSession& user, int place) {
  user.Chord(corvtest::kAltKey, 'V');
  user.Key('T');
  for (int down = 0; down < place; ++down) user.Key(corvtest::kDownKey);
  user.Key(corvtest::kReturn);
}

// Every item of View > Toolbars in turn: one that hid a bar shows it again.
void ShowEveryToolbar(UserSession& user) {
  for (int place = 0; place < 20 && ShownToolbars(user).size() < kToolbars.size(); ++place) {
    const std::set<std::string> before = ShownToolbars(user);
    ToggleToolbar(user, place);
    if (ShownToolbars(user).size() < before.size()) ToggleToolbar(user, place);
  }
}

bool TipShown(UserSession& user) {
  for (const ListedWindow& window : user.Windows()) {
    if (window.visible && window.className == kTipClass && window.right > window.left) return true;
  }
  return false;
}

TEST(ToolbarTipsScenarioTest, EveryToolbarButtonShowsItsTipAndItsPrompt) {
  UserSession user("toolbar-tips");
  // A picture open, so that most buttons are enabled.
  ASSERT_TRUE(corvtest::StartWithFieldsPicture(user, user.File("fields.png"), "fields.png"));
  ShowEveryToolbar(user);
  ASSERT_EQ(ShownToolbars(user).size(), kToolbars.size());
  user.MoveTo(kRestX, kRestY);
  user.Shot("every-toolbar");

  const auto statusBar = user.Panel("Status Bar");
  ASSERT_TRUE(statusBar);
  // The prompt pane: the left half of the status bar.
  const ScreenRect prompt{statusBar->left + 2, statusBar->top + 2, (statusBar->left + statusBar->right) / 2,
                          statusBar->bottom - 2};
  // What the pane says once the pointer has left a button: the same each
  // time, and some text.
  std::optional<std::vector<Rgb>> idle;
  for (const auto& [title, row] : kToolbars) {
    SCOPED_TRACE(title);
    const auto bar = user.Panel(title);
    ASSERT_TRUE(bar);
    const auto buttons = user.Inside(*bar, "ToolbarWindow32");
    ASSERT_TRUE(buttons);
    std::vector<Rgb> previous;
    int x = buttons->left;
    int number = 0;
    for (char item : row) {
      if (item == '|') {
        x += kSeparatorWidth;
        continue;
      }
      SCOPED_TRACE(number);
      user.MoveTo(x + kButtonWidth / 2, (buttons->top + buttons->bottom) / 2);
      EXPECT_TRUE(user.WaitUntil([&] { return TipShown(user); })) << "no tip";
      const std::vector<Rgb> shown = PicturePixels(user.Shot(title + "-" + std::to_string(number)), prompt);
      EXPECT_NE(shown, previous) << "the prompt of the button before";
      previous = shown;
      user.MoveTo(kRestX, kRestY);
      EXPECT_TRUE(user.WaitUntil([&] { return !TipShown(user); }));
      const std::vector<Rgb> left = PicturePixels(user.Shot(title + "-" + std::to_string(number) + "-left"), prompt);
      if (!idle) idle = left;
      EXPECT_GT(corvtest::DifferingPixels(shown, *idle), kStrayPixels) << "no prompt";
      EXPECT_GT(corvtest::DifferingPixels(shown, left), kStrayPixels) << "the prompt stayed";
      EXPECT_LE(corvtest::DifferingPixels(left, *idle), kStrayPixels) << "not Ready again";
      x += kButtonWidth;
      ++number;
    }
  }
  ASSERT_TRUE(idle);
  EXPECT_NE(*idle, std::vector<Rgb>(idle->size(), idle->front())) << "an empty status bar";
}

}  // namespace
