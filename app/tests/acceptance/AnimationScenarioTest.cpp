// A new user's session with an animation: dropped on the workspace with a
// damaged copy, which is reported while the rest goes on, then converted to
// 32 bits and played through its frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::ListedWindow;
using corvtest::UserSession;

using corvtest::kFrameColours;
constexpr int kSide = corvtest::kFrameSide;

// The first bytes of a file, as a download cut short leaves it.
void WriteTruncatedCopy(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(to, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 2));
}

TEST(AnimationScenarioTest, ADroppedAnimationOpensBesideADamagedCopyThatIsReported) {
  UserSession user("animation");
  const std::string animation = user.File("frames.gif");
  const std::string damaged = user.File("damaged.gif");
  ASSERT_TRUE(corvtest::MakeFourFrameAnimation(animation));
  WriteTruncatedCopy(animation, damaged);
  ASSERT_TRUE(user.Start());

  // 1. Both files dropped on the workspace: the damaged one is reported by a
  // box naming it, answered with Enter; the good one opens.
  std::optional<ListedWindow> workspace;
  for (const ListedWindow& window : user.Windows()) {
    if (window.visible && window.className == "MDIClient") workspace = window;
  }
  ASSERT_TRUE(workspace);
  user.MoveTo((workspace->left + workspace->right) / 2, (workspace->top + workspace->bottom) / 2);
  ASSERT_EQ(user.Corv().Ask("drop " + animation + "\t" + damaged), "ok\n");
  std::vector<std::string> reported;
  std::optional<ListedWindow> window;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < until && (!window || reported.empty())) {
    user.Idle();
    if (const auto box = corvtest::ShownBox(user.Corv())) {
      user.Shot("damaged-reported");
      reported.push_back(corvtest::BoxText(user.Corv(), *box));
      user.Key(corvtest::kReturn);
      continue;
    }
    for (const ListedWindow& listed : user.Windows()) {
      if (listed.visible && listed.className == "Doc.Animation" && listed.text == "frames.gif") window = listed;
    }
  }
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("damaged.gif"), std::string::npos) << reported[0];
  ASSERT_TRUE(window) << "the good file did not open";
  const auto shown = user.PictureIn(*window, kSide, kSide);
  ASSERT_TRUE(shown);
  const auto desktop = user.Shot("dropped");
  EXPECT_EQ(desktop.At(shown->left + kSide / 2, shown->top + kSide / 2), kFrameColours[0]);

  // 5. Image > Color Depth > 16M Colors (32-bit) keeps what shows (a GIF may
  // open at that depth already, and the item is then greyed).
  user.Menu('I', {'D', '3'});
  user.CloseMenus();
  const auto converted = user.Shot("converted");
  EXPECT_EQ(converted.At(shown->left + kSide / 2, shown->top + kSide / 2), kFrameColours[0]);

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

// Whether every channel of the pixel lies between those of the two colours.
bool Between(const corvtest::Rgb& pixel, const corvtest::Rgb& a, const corvtest::Rgb& b) {
  for (size_t c = 0; c < pixel.size(); ++c) {
    if (pixel[c] < std::min(a[c], b[c]) || pixel[c] > std::max(a[c], b[c])) return false;
  }
  return true;
}

// 5 and 6. In the reel, frames 2 and 3 are chosen for a transition; Fade
// puts frames between them whose pixels lie between the two, which Edit >
// Undo takes away and Edit > Redo brings back. The menu, since the reel
// keeps the focus and the key file's shortcuts do not run there.
TEST(AnimationScenarioTest, AFadeBetweenTwoFramesChosenInTheReelIsUndoneAndRedone) {
  UserSession user("animation-reel");
  const auto window = corvtest::StartWithAnimationAt32Bits(user, user.File("frames.gif"), "frames.gif");
  ASSERT_TRUE(window);
  const auto shown = user.PictureIn(*window, kSide, kSide);
  ASSERT_TRUE(shown);
  // The reel: the cells of the grid below the canvas, one frame side wide
  // and a small gap apart, the second cut by the window's edge.
  const auto reel = user.Inside(*window, "Pavix.Tools.Grid");
  ASSERT_TRUE(reel);
  const std::vector<corvtest::Rgb> first = corvtest::PicturePixels(user.Shot("reel"), *shown);
  const int secondCell = reel->left + 36 + (reel->right - reel->left - 36) / 2;
  EXPECT_EQ(user.Shot("reel").At(secondCell, reel->top + 10), kFrameColours[1]) << "no second cell there";
  user.Click(secondCell, reel->top + 20);
  const std::vector<corvtest::Rgb> second = user.WaitForChange(*shown, first, "second-frame-chosen");
  ASSERT_NE(second, first) << "a click on the second cell of the reel chose no frame";
  EXPECT_EQ(second.front(), kFrameColours[1]);
  // Shift+Right takes the third frame into the selection and shows it.
  user.Chord(corvtest::kShiftKey, corvtest::kRightKey);
  const std::vector<corvtest::Rgb> third = user.WaitForChange(*shown, second, "third-frame-added");
  ASSERT_EQ(third.front(), kFrameColours[2]) << "Shift+Right in the reel did not reach the third frame";

  user.Menu('A', {'T'});
  ASSERT_TRUE(user.WaitForDialog("Transition Effect"));
  user.Shot("transition-dialog");
  user.Key(corvtest::kReturn);
  // The frame after the second is a faded one now.
  auto frameAfterSecond = [&](const std::string& step) {
    user.Click(secondCell, reel->top + 20);
    for (int i = 0; i < 4; ++i) user.Key(corvtest::kLeftKey);
    user.Key(corvtest::kRightKey);
    user.Key(corvtest::kRightKey);
    return corvtest::PicturePixels(user.Shot(step), *shown).front();
  };
  const corvtest::Rgb faded = frameAfterSecond("after-fade");
  EXPECT_TRUE(Between(faded, kFrameColours[1], kFrameColours[2]) && faded != kFrameColours[1] &&
              faded != kFrameColours[2])
      << int(faded[0]) << "," << int(faded[1]) << "," << int(faded[2]);

  user.Menu('E', {corvtest::kReturn});
  EXPECT_EQ(frameAfterSecond("undone"), kFrameColours[2]) << "Undo left the faded frames";
  user.Menu('E', {corvtest::kDownKey, corvtest::kReturn});
  EXPECT_EQ(frameAfterSecond("redone"), faded) << "Redo did not bring the same frames back";

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
