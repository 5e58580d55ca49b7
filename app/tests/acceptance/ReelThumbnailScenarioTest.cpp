// A new user draws on a frame of an animation and sees the reel's picture
// of that frame follow.
#include <gtest/gtest.h>

#include <optional>

#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::Rgb;
using corvtest::ScreenRect;
using corvtest::UserSession;

constexpr int kSide = corvtest::kFrameSide;
constexpr Rgb kBlack{0, 0, 0};

// Where the first frame's picture shows in the reel: the box of its colour.
std::optional<ScreenRect> FirstPictureIn(const corvtest::DesktopPicture& desktop, const ScreenRect& reel) {
  std::optional<ScreenRect> box;
  for (int y = reel.top; y < reel.bottom; ++y) {
    for (int x = reel.left; x < reel.right; ++x) {
      if (desktop.At(x, y) != corvtest::kFrameColours[0]) continue;
      if (!box) box = ScreenRect{x, y, x + 1, y + 1};
      box->left = std::min(box->left, x);
      box->top = std::min(box->top, y);
      box->right = std::max(box->right, x + 1);
      box->bottom = std::max(box->bottom, y + 1);
    }
  }
  return box;
}

size_t BlackIn(const std::vector<Rgb>& pixels) { return size_t(std::count(pixels.begin(), pixels.end(), kBlack)); }

// A black line drawn across the first frame with the line, the second
// button of the Draw tools bar, shows in that frame's picture in the reel.
TEST(ReelThumbnailScenarioTest, AStrokeOnAFrameShowsInItsReelPicture) {
  UserSession user("reel-thumbnail");
  const auto window = corvtest::StartWithAnimationAt32Bits(user, user.File("frames.gif"), "frames.gif");
  ASSERT_TRUE(window);
  const auto shown = user.PictureIn(*window, kSide, kSide);
  ASSERT_TRUE(shown);
  const auto reelWindow = user.Inside(*window, "Pavix.Tools.Grid");
  ASSERT_TRUE(reelWindow);
  const ScreenRect reel = corvtest::RectOf(*reelWindow);
  const auto before = user.Shot("reel-before");
  const auto picture = FirstPictureIn(before, reel);
  ASSERT_TRUE(picture) << "the reel shows no picture of the first frame";
  ASSERT_EQ(BlackIn(corvtest::PicturePixels(before, *picture)), 0u);

  const auto drawBar = user.Panel("Draw tools");
  ASSERT_TRUE(drawBar);
  const auto tools = user.Inside(*drawBar, "ToolbarWindow32");
  ASSERT_TRUE(tools);
  user.Click((tools->left + tools->right) / 2, tools->top + 23 + 11);
  const int row = shown->top + kSide / 2;
  user.Drag(shown->left + 4, row, shown->right - 4, row);
  const auto drawn = user.Shot("line-drawn");
  ASSERT_EQ(drawn.At(shown->left + kSide / 2, row), kBlack) << "no line on the canvas";
  // The picture is made again off the screen's thread; a user sees it come.
  std::vector<Rgb> after;
  user.WaitUntil([&] {
    after = corvtest::PicturePixels(user.Shot("reel-after"), *picture);
    return BlackIn(after) > 0;
  });
  EXPECT_GT(BlackIn(after), 0u) << "the reel's picture of the frame does not show the line";

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
