// A new user with the floating Brush and Tool holder in the middle of the
// screen, where the program's dialogs come up: every dialog shows above it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::ListedWindow;
using corvtest::UserSession;

bool Overlap(const ListedWindow& a, const ListedWindow& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The floating holders listed above the dialog (top-level windows come
// topmost first) that cover part of it.
std::vector<std::string> HoldersOver(UserSession& user, const ListedWindow& dialog) {
  std::vector<std::string> over;
  for (const ListedWindow& window : user.Windows()) {
    if (window.handle == dialog.handle) break;
    if (window.parent == 0 && window.visible && window.className == corvtest::kDialogClass && Overlap(window, dialog)) {
      over.push_back(window.text);
    }
  }
  return over;
}

struct DialogStep {
  unsigned menu;
  std::initializer_list<unsigned> keys;
  const char* name;
};

TEST(FloatingHoldersScenarioTest, NoFloatingHolderCoversADialogOfTheProgram) {
  UserSession user("floating-holders");
  ASSERT_TRUE(user.Start());
  const auto holder = user.WaitForDialog("Tool");
  ASSERT_TRUE(holder);
  // The holder goes where centred dialogs come up.
  user.Drag(holder->left + 60, holder->top + 6, 640, 380);
  user.Click(200, 900);
  user.Shot("holder-in-the-middle");

  const DialogStep steps[] = {
      {'F', {'N'}, "new"},
      {'F', {'G'}, "page-setup"},
      {'O', {'P'}, "preferences"},
  };
  for (const DialogStep& step : steps) {
    user.Menu(step.menu, step.keys);
    std::optional<ListedWindow> dialog;
    ASSERT_TRUE(user.WaitUntil([&] { return (dialog = corvtest::ShownBox(user.Corv())).has_value(); })) << step.name;
    user.Shot(step.name);
    EXPECT_EQ(HoldersOver(user, *dialog), std::vector<std::string>{}) << step.name << " is covered";
    user.Key(corvtest::kEscapeKey);
    EXPECT_TRUE(user.WaitUntil([&] { return !corvtest::ShownBox(user.Corv()); })) << step.name;
  }
  // Once the dialogs are gone the holder is back above the frame's windows.
  EXPECT_TRUE(user.Panel("Tool"));
  user.Shot("dialogs-closed");

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
