// Frames and colours dragged with the mouse between the real program's reels
// and tool panels, checked on the desktop's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::DesktopPicture;
using corvtest::ListedWindow;
using corvtest::Rgb;
using corvtest::UserSession;

using corvtest::kFrameColours;
constexpr int kSide = corvtest::kFrameSide;

struct Point {
  int x, y;
};

// Two flat frames the four-frame animation has none of.
constexpr Rgb kOtherColours[] = {{250, 120, 20}, {130, 40, 170}};

bool MakeTwoFrameAnimation(const std::string& path) {
  return corvtest::RunTool({"convert", "-size", "48x48", "-delay", "10", "xc:#fa7814", "xc:#8228aa", path})
             .exitCode == 0;
}

// The colours of a reel's thumbnails from left to right: the runs of one
// colour along a row through them, the white between the cells and the thin
// lines of their frames left out.
std::vector<Rgb> ReelColours(const DesktopPicture& desktop, const ListedWindow& reel) {
  constexpr Rgb kWhite{255, 255, 255};
  constexpr int kLeastRun = 8;
  const int y = reel.top + 16;
  std::vector<Rgb> colours;
  int runStart = reel.left;
  for (int x = reel.left + 1; x <= reel.right; ++x) {
    if (x < reel.right && desktop.At(x, y) == desktop.At(runStart, y)) continue;
    const Rgb run = desktop.At(runStart, y);
    if (x - runStart >= kLeastRun && run != kWhite) colours.push_back(run);
    runStart = x;
  }
  return colours;
}

// What the reels show once they show it (thumbnails come from the render
// thread); after a minute, what shows then.
std::vector<Rgb> WaitForReel(UserSession& user, const ListedWindow& reel, const std::vector<Rgb>& wanted,
                             const std::string& step) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::vector<Rgb> now = ReelColours(user.Shot(step), reel);
  while (now != wanted && std::chrono::steady_clock::now() < until) now = ReelColours(user.Shot(step), reel);
  return now;
}

// Image > Color Depth > 16M Colors on the active window (greyed when it is
// at that depth already).
void MakeActiveWindow32Bit(UserSession& user) {
  user.Menu('I', {'D', '3'});
  user.CloseMenus();
}

// A frame cell dragged from one animation's reel onto the other's first
// cell lands there as a copy: the target shows it first, the source keeps
// it, and Undo takes it back out of the target.
TEST(PanelDragsTest, AFrameDraggedOntoAnotherAnimationsReelIsCopiedThereAndUndone) {
  UserSession user("panel-drags-frame");
  const auto source = corvtest::StartWithAnimationAt32Bits(user, user.File("frames.gif"), "frames.gif");
  ASSERT_TRUE(source);
  const std::string other = user.File("other.gif");
  ASSERT_TRUE(MakeTwoFrameAnimation(other));
  ASSERT_TRUE(user.OpenThroughTheDialog(other));
  auto target = user.WaitForTitled("Doc.Animation", "other.gif");
  ASSERT_TRUE(target);
  MakeActiveWindow32Bit(user);
  // Window > Tile Vertically puts the windows side by side, each reel wide
  // enough for every cell.
  user.Menu('W', {'V'});
  std::optional<ListedWindow> tiledSource;
  ASSERT_TRUE(user.WaitUntil([&] {
    target = user.WaitForTitled("Doc.Animation", "other.gif");
    tiledSource = user.WaitForTitled("Doc.Animation", "frames.gif");
    return target && tiledSource && (tiledSource->right <= target->left || target->right <= tiledSource->left);
  })) << "the windows were not tiled";
  const auto sourceReel = user.Inside(*tiledSource, "Pavix.Tools.Grid");
  const auto targetReel = user.Inside(*target, "Pavix.Tools.Grid");
  ASSERT_TRUE(sourceReel && targetReel);
  const auto shown = user.PictureIn(*target, kSide, kSide);
  ASSERT_TRUE(shown);
  const std::vector<Rgb> sourceFrames(std::begin(kFrameColours), std::end(kFrameColours));
  const std::vector<Rgb> targetFrames(std::begin(kOtherColours), std::end(kOtherColours));
  EXPECT_EQ(WaitForReel(user, *sourceReel, sourceFrames, "reels"), sourceFrames);
  EXPECT_EQ(WaitForReel(user, *targetReel, targetFrames, "reels"), targetFrames);

  // The first cell of the source onto the first of the target: a copy
  // before that frame, which the target's canvas shows as its current one.
  user.Drag(sourceReel->left + 16, sourceReel->top + 16, targetReel->left + 16, targetReel->top + 16);
  const std::vector<Rgb> copied{kFrameColours[0], kOtherColours[0], kOtherColours[1]};
  EXPECT_EQ(WaitForReel(user, *targetReel, copied, "frame-dropped"), copied);
  const DesktopPicture dropped = user.Shot("after-drop");
  EXPECT_EQ(ReelColours(dropped, *sourceReel), sourceFrames) << "a drop on another animation's reel copies";
  EXPECT_EQ(dropped.At(shown->left + kSide / 2, shown->top + kSide / 2), kFrameColours[0]);

  user.Menu('E', {corvtest::kReturn});
  EXPECT_EQ(WaitForReel(user, *targetReel, targetFrames, "undone"), targetFrames)
      << "Undo left the dropped frame in the target";
  EXPECT_EQ(ReelColours(user.Shot("undone-source"), *sourceReel), sourceFrames);

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

// The visible panel of the caption, and which holds a window of the class.
std::optional<ListedWindow> PanelWith(UserSession& user, const char* caption, const std::string& className) {
  for (const ListedWindow& window : user.Windows()) {
    if (window.visible && window.className == corvtest::kDialogClass && window.text == caption &&
        user.Inside(window, className)) {
      return window;
    }
  }
  return std::nullopt;
}

// Whether every channel lies within a few steps: the cylinder's drawn pixel
// only approximates the colour its model gives.
bool Near(const Rgb& a, const Rgb& b) {
  for (size_t c = 0; c < a.size(); ++c) {
    if (std::abs(int(a[c]) - int(b[c])) > 12) return false;
  }
  return true;
}

// The desktop's pixel at the point once it differs from before (the program
// may still handle the input when it first looks idle).
Rgb ChangedPixel(UserSession& user, Point at, const Rgb& before, const std::string& step) {
  return user.WaitForChange(corvtest::ScreenRect{at.x, at.y, at.x + 1, at.y + 1}, {before}, step).front();
}

// A press, moves in steps of a few pixels through each point, the release.
void DragThrough(UserSession& user, const std::vector<Point>& points) {
  user.MoveTo(points[0].x, points[0].y);
  user.Corv().Ask("button left down");
  for (size_t leg = 1; leg < points.size(); ++leg) {
    const Point from = points[leg - 1], to = points[leg];
    const int steps = std::max(1, std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 4);
    for (int step = 1; step <= steps; ++step) {
      user.MoveTo(from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps);
    }
  }
  user.Corv().Ask("button left up");
  user.Idle();
}

// A colour dragged out of the Color Chooser's cylinder onto the Swatches
// panel's well shows there; dragged on from the well onto a cell of the
// palette, it replaces that cell's colour.
TEST(PanelDragsTest, AColourDraggedFromTheCylinderToTheSwatchAndOnToThePaletteShowsInEach) {
  UserSession user("panel-drags-colour");
  ASSERT_TRUE(user.Start());
  ASSERT_TRUE(user.MoveToolHolderAside());
  // Swatches shares its holder with the Color Chooser; by its tab it goes
  // out onto the workspace, where it floats beside the cylinder.
  const auto holder = PanelWith(user, "Color Chooser", "Pavix.Tools.ColorCylinder");
  ASSERT_TRUE(holder);
  const auto tabs = user.Inside(*holder, "SysTabControl32");
  ASSERT_TRUE(tabs);
  user.Drag(tabs->left + 40, tabs->top + 12, 800, 500);
  user.Shot("swatches-out");
  const auto swatches = PanelWith(user, "Swatches", "Pavix.Tools.Grid");
  const auto chooser = PanelWith(user, "Color Chooser", "Pavix.Tools.ColorCylinder");
  ASSERT_TRUE(swatches && chooser) << "the Swatches panel did not come out beside the Color Chooser";
  const auto palette = user.Inside(*swatches, "Pavix.Tools.Grid");
  const auto cylinder = user.Inside(*chooser, "Pavix.Tools.ColorCylinder");
  ASSERT_TRUE(palette && cylinder);
  // The well shows the palette's focus colour, and none (greyed, taking no
  // drop) until a cell has the focus.
  const Point cell{palette->left + 8, palette->top + 8};
  user.Click(cell.x, cell.y);
  std::optional<ListedWindow> well;
  user.WaitUntil([&] {
    well = user.Inside(*swatches, "Pavix.Tools.Swatch");
    return !well || well->enabled;
  });
  ASSERT_TRUE(well);
  ASSERT_TRUE(well->enabled) << "a cell in focus leaves the well without a colour";
  const Point onWell{(well->left + well->right) / 2, (well->top + well->bottom) / 2};

  // Out through the cylinder's left edge: in the dead area beside it the
  // marker stays on the edge, whose colour goes out with the drag. The way
  // on to the well keeps clear of the dead area, where the marker would
  // follow again. The client area lies inside the control's sunken edge.
  constexpr int kSunkenEdge = 2;
  const Point press{cylinder->left + 20, (cylinder->top + cylinder->bottom) / 2};
  const Point beyond{cylinder->left - 60, press.y};
  const DesktopPicture before = user.Shot("cell-in-focus");
  const Rgb edge = before.At(cylinder->left + kSunkenEdge, press.y);
  ASSERT_FALSE(Near(before.At(cell.x, cell.y), edge)) << "the test needs a colour the cell does not show";
  ASSERT_FALSE(Near(before.At(onWell.x, onWell.y), edge)) << "the test needs a colour the well does not show";

  DragThrough(user, {press, beyond, onWell});
  const Rgb inWell = ChangedPixel(user, onWell, before.At(onWell.x, onWell.y), "on-the-well");
  EXPECT_TRUE(Near(inWell, edge)) << "the well shows " << int(inWell[0]) << "," << int(inWell[1]) << ","
                                  << int(inWell[2]);

  user.Drag(onWell.x, onWell.y, cell.x, cell.y);
  EXPECT_EQ(ChangedPixel(user, cell, before.At(cell.x, cell.y), "on-the-palette"), inWell)
      << "the palette's cell does not show the well's colour";
  EXPECT_EQ(user.Shot("well-after").At(onWell.x, onWell.y), inWell);

  // A click on the empty workspace gives the keyboard back to the frame,
  // which Alt+F4 then closes (not the floating panel).
  user.Click(700, 900);
  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
