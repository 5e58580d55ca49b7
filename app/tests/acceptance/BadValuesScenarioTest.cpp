// A user types values no document can have into the New, Change Frame Delay
// and Resize dialogs: each field shows what it will take before OK, or the
// dialog says why it cannot close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::ListedWindow;
using corvtest::UserSession;

constexpr unsigned kHomeKey = 36;
constexpr unsigned kEndKey = 35;
constexpr unsigned kF4Key = 115;

// The edit field nearest to the label: on its row right of it, or under it.
std::optional<ListedWindow> FieldBy(UserSession& user, const ListedWindow& dialog, const char* label, bool under) {
  const auto shown = user.Inside(dialog, "Static", label);
  if (!shown) return std::nullopt;
  std::optional<ListedWindow> field;
  for (const ListedWindow& window : user.Windows()) {
    if (!window.visible || window.className != "Edit") continue;
    const bool placed = under ? std::abs(window.left - shown->left) < 10 && window.top > shown->top
                              : std::abs(window.top - shown->top) < 10 && window.left > shown->left;
    const int distance = under ? window.top - shown->top : window.left - shown->left;
    if (placed && (!field || distance < (under ? field->top - shown->top : field->left - shown->left))) field = window;
  }
  return field;
}

std::optional<ListedWindow> FieldBeside(UserSession& user, const ListedWindow& dialog, const char* label) {
  return FieldBy(user, dialog, label, false);
}

std::string TextOf(UserSession& user, uint32_t handle) {
  for (const ListedWindow& window : user.Windows()) {
    if (window.handle == handle) return window.text;
  }
  return "";
}

// Clicks into the field and types the text over what it held.
void TypeOver(UserSession& user, const ListedWindow& edit, const std::string& text) {
  user.ClickCentre(edit);
  user.Key(kHomeKey);
  user.Corv().Ask("key " + std::to_string(corvtest::kShiftKey) + " down");
  user.Key(kEndKey);
  user.Corv().Ask("key " + std::to_string(corvtest::kShiftKey) + " up");
  user.Type(text);
}

bool DialogShown(UserSession& user, const char* caption) {
  for (const ListedWindow& window : user.Windows()) {
    if (window.visible && window.parent == 0 && window.text == caption) return true;
  }
  return false;
}

// What two fields of a dialog show.
struct Typed {
  std::string first;
  std::string second;
};

// Bad values typed over the fields and OK pressed: the dialog stays, with
// what the fields will take shown in them, and the second OK takes that.
Typed EnterAndSeeTheClamp(UserSession& user, const char* caption, const ListedWindow& first, const char* firstText,
                          const std::optional<ListedWindow>& second, const char* secondText, const std::string& step) {
  TypeOver(user, first, firstText);
  if (second) TypeOver(user, *second, secondText);
  user.Key(corvtest::kReturn);
  user.Shot(step);
  EXPECT_TRUE(DialogShown(user, caption)) << caption << " closed on values it did not show";
  Typed shown{TextOf(user, first.handle), second ? TextOf(user, second->handle) : ""};
  EXPECT_NE(shown.first, firstText) << caption;
  if (second) {
    EXPECT_NE(shown.second, secondText) << caption;
  }
  user.Key(corvtest::kReturn);
  EXPECT_TRUE(user.WaitUntil([&] { return !DialogShown(user, caption); })) << caption << " stayed after the second OK";
  return shown;
}

// The active picture's size as the Resize dialog shows it on opening.
Typed SizeAsShown(UserSession& user) {
  Typed size;
  user.Menu('I', {'R'});
  if (const auto dialog = user.WaitForDialog("Resize image")) {
    if (const auto width = FieldBeside(user, *dialog, "&Width:")) size.first = width->text;
    if (const auto height = FieldBeside(user, *dialog, "&Height:")) size.second = height->text;
    user.Key(corvtest::kEscapeKey);
  }
  return size;
}

std::string CurrentDelayAsShown(UserSession& user) {
  std::string delay;
  user.Menu('A', {'C'});
  if (const auto dialog = user.WaitForDialog("Change Frame Delay")) {
    if (const auto field = FieldBeside(user, *dialog, "Current Frame Delay:")) delay = field->text;
    user.Key(corvtest::kEscapeKey);
  }
  return delay;
}

TEST(BadValuesScenarioTest, NewDelayAndResizeShowTheValueTheyWillTakeBeforeTheyTakeIt) {
  UserSession user("bad-values");
  const std::string path = user.File("four.gif");
  ASSERT_TRUE(corvtest::MakeFourFrameAnimation(path));
  ASSERT_TRUE(user.Start());
  ASSERT_TRUE(user.MoveToolHolderAside());

  // File > New, 0 x 0 pixels.
  user.Menu('F', {'N'});
  auto dialog = user.WaitForDialog("New Document");
  ASSERT_TRUE(dialog);
  auto width = FieldBeside(user, *dialog, "&Width:");
  auto height = FieldBeside(user, *dialog, "&Height:");
  ASSERT_TRUE(width && height);
  const Typed made = EnterAndSeeTheClamp(user, "New Document", *width, "0", height, "0", "new-0-by-0");
  ASSERT_TRUE(user.WaitForTitled("Doc.Bitmap", "Bitmap1"));
  EXPECT_EQ(SizeAsShown(user).first, made.first);
  EXPECT_EQ(SizeAsShown(user).second, made.second);

  // Animation > Change Frame Delays, -5 ms.
  ASSERT_TRUE(user.OpenThroughTheDialog(path));
  ASSERT_TRUE(user.WaitForTitled("Doc.Animation", "four.gif"));
  user.Menu('A', {'C'});
  dialog = user.WaitForDialog("Change Frame Delay");
  ASSERT_TRUE(dialog);
  const auto delay = FieldBy(user, *dialog, "Delay:", true);
  ASSERT_TRUE(delay);
  const Typed delayed = EnterAndSeeTheClamp(user, "Change Frame Delay", *delay, "-5", std::nullopt, "", "delay-minus-5");
  EXPECT_EQ(CurrentDelayAsShown(user), delayed.first);

  // Image > Resize, 100000 x 0 pixels.
  user.Menu('I', {'R'});
  dialog = user.WaitForDialog("Resize image");
  ASSERT_TRUE(dialog);
  width = FieldBeside(user, *dialog, "&Width:");
  height = FieldBeside(user, *dialog, "&Height:");
  ASSERT_TRUE(width && height);
  const Typed resized = EnterAndSeeTheClamp(user, "Resize image", *width, "100000", height, "0", "resize-100000-by-0");
  ASSERT_TRUE(user.WaitUntil([&] { return SizeAsShown(user).first == resized.first; }));
  EXPECT_EQ(SizeAsShown(user).second, resized.second);
  user.Shot("resized");

  user.Chord(corvtest::kAltKey, kF4Key);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
