// A new user meets the program's boxes: one a dropped file raises takes the
// first click and holds the frame behind it until it is answered.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::ListedWindow;
using corvtest::UserSession;

std::optional<ListedWindow> Workspace(UserSession& user) {
  for (const ListedWindow& window : user.Windows()) {
    if (window.visible && window.className == "MDIClient") return window;
  }
  return std::nullopt;
}

std::optional<ListedWindow> ButtonOf(UserSession& user, const ListedWindow& box, const std::string& text) {
  for (const ListedWindow& window : user.Windows()) {
    if (window.parent == box.handle && window.visible && window.className == "Button" && window.text == text) {
      return window;
    }
  }
  return std::nullopt;
}

bool Opened(UserSession& user, const std::string& title) {
  for (const ListedWindow& window : user.Windows()) {
    if (window.visible && window.className == "Doc.Bitmap" && window.text == title) return true;
  }
  return false;
}

TEST(ModalBoxesScenarioTest, ABoxADropRaisesTakesTheFirstClickAndHoldsTheFrameUntilAnswered) {
  UserSession user("modal-box-drop");
  const std::string damaged = user.File("damaged.png");
  std::ofstream(damaged, std::ios::binary) << "not a picture at all";
  const std::string good = user.File("good.png");
  ASSERT_TRUE(corvtest::MakeFieldsPicture(good));
  ASSERT_TRUE(user.Start());
  ASSERT_TRUE(user.MoveToolHolderAside());
  const auto workspace = Workspace(user);
  ASSERT_TRUE(workspace);
  const auto frame = user.WaitForWindow([](const ListedWindow& w) { return w.className == corvtest::kFrameClass; });
  ASSERT_TRUE(frame);

  // 1. The damaged file dropped on the workspace: its box shows.
  user.MoveTo((workspace->left + workspace->right) / 2, (workspace->top + workspace->bottom) / 2);
  ASSERT_EQ(user.Corv().Ask("drop " + damaged), "ok\n");
  std::optional<ListedWindow> box;
  ASSERT_TRUE(user.WaitUntil([&] { return (box = corvtest::ShownBox(user.Corv())).has_value(); }));

  const corvtest::Rgb activeCaption = user.Shot("box-shown").At(box->left + 8, box->top + 6);

  // 2. Clicks on the frame behind, on its caption and on its menu bar, and
  // its menu's key: no menu opens, the frame stays disabled and the box
  // keeps the activation.
  user.Click((box->right + frame->right) / 2, frame->top + 8);
  user.Click(box->right + 40, workspace->top - 10);
  user.Chord(corvtest::kAltKey, 'F');
  EXPECT_FALSE(user.MenuOpen()) << "the frame behind the box opened its menu";
  user.CloseMenus();
  for (const ListedWindow& window : user.Windows()) {
    if (window.handle == frame->handle) {
      EXPECT_FALSE(window.enabled) << "the frame takes input behind its box";
    }
  }
  EXPECT_EQ(user.Shot("frame-clicked").At(box->left + 8, box->top + 6), activeCaption)
      << "the box lost the activation to the frame behind it";
  // A file dropped on the frame meanwhile is refused, not taken in unseen.
  user.MoveTo((workspace->left + workspace->right) / 2, (workspace->top + workspace->bottom) / 2);
  EXPECT_NE(user.Corv().Ask("drop " + good), "ok\n") << "the frame under its box took a drop";

  // 3. One click on OK answers it.
  const auto ok = ButtonOf(user, *box, "OK");
  ASSERT_TRUE(ok);
  user.ClickCentre(*ok);
  EXPECT_TRUE(user.WaitUntil([&] { return !corvtest::ShownBox(user.Corv()); })) << "the first click was lost";
  user.Shot("box-answered");

  // 4. The next drop opens its file.
  user.MoveTo((workspace->left + workspace->right) / 2, (workspace->top + workspace->bottom) / 2);
  ASSERT_EQ(user.Corv().Ask("drop " + good), "ok\n");
  EXPECT_TRUE(user.WaitUntil([&] { return Opened(user, "good.png"); })) << "the second drop was lost";
  user.Shot("second-drop");

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
