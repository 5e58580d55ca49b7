// The floating Brush and Tool holder dragged by its caption, quickly and
// again and again, stays as it was: its pages in tabs, none torn off. That a
// double click still turns it into its page menu is the holder's unit test.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::ListedWindow;
using corvtest::UserSession;

std::optional<ListedWindow> Now(UserSession& user, const ListedWindow& window) {
  for (const ListedWindow& shown : user.Windows()) {
    if (shown.handle == window.handle) return shown;
  }
  return std::nullopt;
}

int TopLevelDialogs(UserSession& user) {
  int count = 0;
  for (const ListedWindow& window : user.Windows()) {
    count += window.visible && window.parent == 0 && window.className == corvtest::kDialogClass;
  }
  return count;
}

TEST(HolderCaptionScenarioTest, QuickDragsByTheCaptionKeepTheHolderWithItsTabs) {
  UserSession user("holder-caption");
  ASSERT_TRUE(user.Start());
  const auto holder = user.WaitForDialog("Tool");
  ASSERT_TRUE(holder);
  const int dialogs = TopLevelDialogs(user);
  const int targets[][2] = {{700, 400}, {900, 300}, {600, 500}, {800, 450}};
  for (const auto& target : targets) {
    const auto before = Now(user, *holder);
    ASSERT_TRUE(before);
    user.Drag(before->left + 60, before->top + 6, target[0], target[1]);
    const auto after = Now(user, *holder);
    ASSERT_TRUE(after);
    user.Shot("dragged-to-" + std::to_string(target[0]));
    EXPECT_EQ(after->text, "Tool") << "the holder left its tabs";
    EXPECT_EQ(corvtest::RectOf(*after).Height(), corvtest::RectOf(*holder).Height());
    EXPECT_NE(after->left, before->left) << "the holder did not move";
    EXPECT_EQ(TopLevelDialogs(user), dialogs) << "a page was torn off";
  }
}

}  // namespace
