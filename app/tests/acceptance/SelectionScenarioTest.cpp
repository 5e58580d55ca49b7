// A new user's session with a selection: drawn with the rectangle tool over
// a square, shown by its marching ants, stretched by a handle.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::Rgb;
using corvtest::ScreenRect;
using corvtest::UserSession;

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr Rgb kField{200, 200, 200};
constexpr Rgb kSquare{30, 60, 200};
constexpr int kSquareLeft = 50, kSquareTop = 40, kSquareRight = 90, kSquareBottom = 80;

bool MakeSquarePicture(const std::string& path) {
  return corvtest::RunTool({"convert", "-size", "160x120", "xc:#c8c8c8", "-fill", "#1e3cc8", "-draw",
                            "rectangle 50,40 89,79", "PNG24:" + path})
             .exitCode == 0;
}


// A fresh start with the square opened through File > Open and selected by
// the rectangle, the third button of the Selection tools bar, dragged over
// it; where the picture shows, once it does.
std::optional<ScreenRect> StartWithTheSquareSelected(UserSession& user) {
  const std::string path = user.File("square.png");
  if (!MakeSquarePicture(path) || !user.Start() || !user.MoveToolHolderAside() || !user.OpenThroughTheDialog(path)) {
    return std::nullopt;
  }
  const auto window = user.WaitForTitled("Doc.Bitmap", "square.png");
  const auto shown = window ? user.PictureIn(*window, kWidth, kHeight) : std::nullopt;
  const auto bar = user.Panel("Selection tools");
  const auto buttons = bar ? user.Inside(*bar, "ToolbarWindow32") : std::nullopt;
  if (!shown || !buttons) return std::nullopt;
  user.Click((buttons->left + buttons->right) / 2, buttons->top + 23 * 2 + 11);
  user.Drag(shown->left + kSquareLeft, shown->top + kSquareTop, shown->left + kSquareRight, shown->top + kSquareBottom);
  // Away from the canvas, whose hover hints would change the status bar.
  user.MoveTo(900, 900);
  return shown;
}

bool IsNotField(const Rgb& pixel) { return pixel != kField; }
bool IsFieldOrSquare(const Rgb& pixel) { return pixel == kField || pixel == kSquare; }

// The first and last place along a row (across) or a column of the picture
// where the test holds; -1, -1 when none.
template <typename Test>
std::pair<int, int> Extent(const corvtest::DesktopPicture& desktop, const ScreenRect& shown, bool across, int line,
                           Test test) {
  std::pair<int, int> extent{-1, -1};
  for (int at = 0; at < (across ? kWidth : kHeight); ++at) {
    const Rgb pixel = across ? desktop.At(shown.left + at, shown.top + line) : desktop.At(shown.left + line, shown.top + at);
    if (!test(pixel)) continue;
    if (extent.first < 0) extent.first = at;
    extent.second = at;
  }
  return extent;
}

// The right edge's handle dragged 40 pixels out: the band stretches the
// square to the right, and on release the square lands where the band was.
TEST(SelectionScenarioTest, AStretchByAMiddleHandleLandsWhereItsOutlineShowed) {
  UserSession user("selection-stretch");
  const auto shown = StartWithTheSquareSelected(user);
  ASSERT_TRUE(shown);
  user.Shot("selected");
  // The handle sits outside the right edge, halfway down.
  const int handleX = shown->left + kSquareRight + 8, handleY = shown->top + (kSquareTop + kSquareBottom) / 2;
  constexpr int kStretch = 40;
  user.MoveTo(handleX, handleY);
  ASSERT_EQ(user.Corv().Ask("button left down"), "ok\n");
  for (int x = handleX; x <= handleX + kStretch; x += 4) user.MoveTo(x, handleY);
  // The band: what is neither field nor square, along a row and a column
  // away from the handles.
  const auto dragging = user.Shot("dragging");
  const auto isBand = [](const Rgb& p) { return !IsFieldOrSquare(p); };
  const auto bandAcross = Extent(dragging, *shown, true, kSquareTop + 10, isBand);
  const auto bandDown = Extent(dragging, *shown, false, kSquareLeft + 10, isBand);
  ASSERT_EQ(user.Corv().Ask("button left up"), "ok\n");
  EXPECT_NEAR(bandAcross.first, kSquareLeft, 1);
  EXPECT_NEAR(bandAcross.second, kSquareRight + kStretch, 2);
  EXPECT_NEAR(bandDown.first, kSquareTop, 1);
  EXPECT_NEAR(bandDown.second, kSquareBottom, 1);

  // The landed square with its ants and its blended edges.
  const auto stretched = user.Shot("stretched");
  const auto across = Extent(stretched, *shown, true, kSquareTop + 10, IsNotField);
  const auto down = Extent(stretched, *shown, false, kSquareLeft + 10, IsNotField);
  EXPECT_NEAR(across.first, bandAcross.first, 2) << "the square's left edge left the band's";
  EXPECT_NEAR(across.second, bandAcross.second, 2) << "the square's right edge left the band's";
  EXPECT_NEAR(down.first, bandDown.first, 2) << "the square's top left the band's";
  EXPECT_NEAR(down.second, bandDown.second, 2) << "the square's bottom left the band's";

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

// The ants' two colours, as "Selection.Color1" and "Selection.Color2" are at first.
constexpr Rgb kAntsFirst{20, 20, 255};
constexpr Rgb kAntsSecond{180, 180, 180};

size_t AntsIn(const std::vector<Rgb>& pixels) {
  size_t ants = 0;
  for (const Rgb& p : pixels) ants += p == kAntsFirst || p == kAntsSecond;
  return ants;
}

// A selection shows its edge as marching ants in its two colours, and they move.
TEST(SelectionScenarioTest, TheMarchingAntsShowTheSelectionsEdgeAndMove) {
  UserSession user("selection-ants");
  const auto shown = StartWithTheSquareSelected(user);
  ASSERT_TRUE(shown);
  // The selection's top edge and a row of the field above it.
  const ScreenRect edge{shown->left + kSquareLeft, shown->top + kSquareTop - 1, shown->left + kSquareRight,
                        shown->top + kSquareTop + 2};
  const ScreenRect above{shown->left + kSquareLeft, shown->top + kSquareTop - 6, shown->left + kSquareRight,
                         shown->top + kSquareTop - 5};
  const auto first = user.Shot("ants");
  const std::vector<Rgb> before = corvtest::PicturePixels(first, edge);
  EXPECT_GT(AntsIn(before), size_t{kSquareRight - kSquareLeft} / 4) << "no marching ants along the top edge";
  EXPECT_EQ(AntsIn(corvtest::PicturePixels(first, above)), 0u) << "ants off the edge";
  const std::vector<Rgb> after = user.WaitForChange(edge, before, "ants-moved");
  EXPECT_NE(after, before) << "the ants stood still";
  EXPECT_GT(AntsIn(after), size_t{kSquareRight - kSquareLeft} / 4);

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
