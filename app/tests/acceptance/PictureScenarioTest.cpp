// A new user's first session with a picture: open it through the dialog,
// blur it with a preview, undo and redo, leave and come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/helpers/GaussianBlurDialog.h"
#include "app/tests/helpers/SaveAsDialog.h"
#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::PicturePixels;
using corvtest::ListedWindow;
using corvtest::Rgb;
using corvtest::ScreenRect;
using corvtest::UserSession;

using corvtest::kLeftField;
using corvtest::kRightField;
constexpr int kWidth = corvtest::kFieldsWidth;
constexpr int kHeight = corvtest::kFieldsHeight;
constexpr int kEdge = corvtest::kFieldsEdge;

Rgb PixelAt(const std::vector<Rgb>& pixels, int x, int y) { return pixels[size_t(y) * kWidth + size_t(x)]; }

// Opens the file through File > Open with its path typed, and waits for its window.
std::optional<ListedWindow> OpenThroughTheDialog(UserSession& user, const std::string& path, const std::string& title) {
  if (!user.OpenThroughTheDialog(path)) return std::nullopt;
  return user.WaitForTitled("Doc.Bitmap", title);
}

// The centre of a button of a tool bar standing in a column: buttons of 23
// pixels, one below the other from the bar's top.
constexpr int kToolButtonSide = 23;
std::pair<int, int> ToolButton(const ListedWindow& bar, int index) {
  return {(bar.left + bar.right) / 2, bar.top + kToolButtonSide * index + kToolButtonSide / 2};
}

// Where the Layers panel's current-layer marker shows: the first of its
// blue pixels on the desktop, none when no row shows it.
constexpr Rgb kLayerMarker{0, 80, 192};
std::optional<std::pair<int, int>> MarkerIn(const corvtest::DesktopPicture& desktop, const ScreenRect& rows) {
  for (int y = rows.top; y < rows.bottom; ++y) {
    for (int x = rows.left; x < rows.right; ++x) {
      if (desktop.At(x, y) == kLayerMarker) return std::pair{x, y};
    }
  }
  return std::nullopt;
}

// A double click on a colour well opens the Color dialog; red, green and
// blue are typed after their mnemonics, and Enter takes them.
bool ChooseColourInWell(UserSession& user, const ListedWindow& well, const Rgb& colour) {
  user.DoubleClick((well.left + well.right) / 2, (well.top + well.bottom) / 2);
  if (!user.WaitForDialog("Color")) return false;
  const unsigned mnemonics[] = {'R', 'G', 'U'};
  for (size_t c = 0; c < 3; ++c) {
    user.Chord(corvtest::kAltKey, mnemonics[c]);
    user.Type(std::to_string(colour[c]));
  }
  user.Key(corvtest::kReturn);
  return user.Idle();
}

// 2. Solid Color for outline and fill from the Current Colors bar's menus,
// the two colours chosen in its wells; a line and an ellipse drawn with the
// Draw tools bar's buttons show where they were dragged, in those colours.
TEST(PictureScenarioTest, ALineAndAnEllipseDrawnWithTheBarsShowWhereTheyWereDragged) {
  UserSession user("picture-drawing");
  const auto window = corvtest::StartWithFieldsPicture(user, user.File("fields.png"), "fields.png");
  ASSERT_TRUE(window);
  const auto shown = user.PictureIn(*window, kWidth, kHeight);
  ASSERT_TRUE(shown);

  const auto colorsBar = user.Panel("Current Colors");
  ASSERT_TRUE(colorsBar) << "no Current Colors bar";
  std::vector<ListedWindow> wells;
  for (const ListedWindow& part : user.ChildrenOf(*colorsBar)) {
    if (part.className == "Pavix.Tools.Swatch") wells.push_back(part);
  }
  std::sort(wells.begin(), wells.end(), [](const ListedWindow& a, const ListedWindow& b) { return a.left < b.left; });
  ASSERT_EQ(wells.size(), 3u) << "outline, fill and background wells";
  for (const char* menu : {"Outline:", "Fill:"}) {
    const auto button = user.Inside(*colorsBar, "Pavix.RedrawH", menu);
    ASSERT_TRUE(button) << menu;
    user.ClickCentre(*button);
    ASSERT_TRUE(user.Corv().WaitForWindow(corvtest::kPopupMenuClass)) << "no menu from " << menu;
    user.Key('S');
  }
  constexpr Rgb kOutline{250, 240, 10};
  constexpr Rgb kFill{20, 160, 60};
  ASSERT_TRUE(ChooseColourInWell(user, wells[0], kOutline));
  ASSERT_TRUE(ChooseColourInWell(user, wells[1], kFill));
  const auto chosen = user.Shot("colours-chosen");
  EXPECT_EQ(chosen.At((wells[0].left + wells[0].right) / 2, (wells[0].top + wells[0].bottom) / 2), kOutline);
  EXPECT_EQ(chosen.At((wells[1].left + wells[1].right) / 2, (wells[1].top + wells[1].bottom) / 2), kFill);
  // The well chosen last is the active one: only its outer ring is dark.
  constexpr Rgb kButtonFace{192, 192, 192};
  const auto ring = [&](const ListedWindow& well) { return chosen.At(well.left, (well.top + well.bottom) / 2); };
  EXPECT_EQ(ring(wells[0]), kButtonFace) << "the outline well still shows as the active one";
  EXPECT_NE(ring(wells[1]), kButtonFace) << "the fill well does not show as the active one";

  const auto drawBar = user.Panel("Draw tools");
  ASSERT_TRUE(drawBar);
  const auto toolButtons = user.Inside(*drawBar, "ToolbarWindow32");
  ASSERT_TRUE(toolButtons);
  const auto toolPanel = user.WaitForDialog("Tool");
  ASSERT_TRUE(toolPanel);

  // The line, the bar's second button, dragged along row 10 of the left
  // field: its pixels are the outline colour but at its anti-aliased ends.
  const std::vector<Rgb> before = PicturePixels(user.Shot("before-drawing"), *shown);
  const auto [lineX, lineY] = ToolButton(*toolButtons, 1);
  user.Click(lineX, lineY);
  constexpr int kLineRow = 10, kLineFrom = 8, kLineTo = 40;
  user.Drag(shown->left + kLineFrom, shown->top + kLineRow, shown->left + kLineTo, shown->top + kLineRow);
  const std::vector<Rgb> lined = user.WaitForChange(*shown, before, "line-drawn");
  for (int x = kLineFrom + 3; x <= kLineTo - 3; ++x) EXPECT_EQ(PixelAt(lined, x, kLineRow), kOutline) << x;
  EXPECT_EQ(PixelAt(lined, kLineFrom - 3, kLineRow), kLeftField);
  EXPECT_EQ(PixelAt(lined, kLineTo + 3, kLineRow), kLeftField);
  EXPECT_EQ(PixelAt(lined, (kLineFrom + kLineTo) / 2, kLineRow + 3), kLeftField);

  // The ellipse, the fourth button (its page asks for a rotation), dragged
  // over the right field: the border in the outline colour at the ends of
  // its axes, the fill colour inside, the field untouched outside.
  const auto [ellipseX, ellipseY] = ToolButton(*toolButtons, 3);
  user.Click(ellipseX, ellipseY);
  EXPECT_TRUE(user.Inside(*toolPanel, "Static", "Rotation:")) << "the ellipse's page does not show";
  constexpr int kLeft = 56, kTop = 36, kRight = 88, kBottom = 60;
  constexpr int kMidX = (kLeft + kRight) / 2, kMidY = (kTop + kBottom) / 2;
  user.Drag(shown->left + kLeft, shown->top + kTop, shown->left + kRight, shown->top + kBottom);
  const std::vector<Rgb> drawn = user.WaitForChange(*shown, lined, "ellipse-drawn");
  // The axes' ends touch the curve's extremes, which anti-aliasing mixes;
  // the border crosses the rows and columns beside them whole.
  for (int beside : {-1, 1}) {
    EXPECT_EQ(PixelAt(drawn, kLeft, kMidY + beside), kOutline);
    EXPECT_EQ(PixelAt(drawn, kRight, kMidY + beside), kOutline);
    EXPECT_EQ(PixelAt(drawn, kMidX + beside, kTop), kOutline);
    EXPECT_EQ(PixelAt(drawn, kMidX + beside, kBottom), kOutline);
  }
  for (int x = kLeft + 3; x <= kRight - 3; ++x) EXPECT_EQ(PixelAt(drawn, x, kMidY), kFill) << x;
  EXPECT_EQ(PixelAt(drawn, kLeft - 3, kMidY), kRightField);
  EXPECT_EQ(PixelAt(drawn, kMidX, kTop - 3), kRightField);
  EXPECT_EQ(PixelAt(drawn, kLeft + 1, kTop + 1), kRightField) << "a corner of the drag is outside the ellipse";

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

// The Undo item as the Edit menu shows it: the first row of the menu's
// popup. The window listing holds no menu item's text, so the item can only
// be told from what it showed before.
std::vector<Rgb> UndoItemAsShown(UserSession& user, const std::string& step) {
  user.Menu('E', {});
  std::vector<Rgb> row;
  for (const ListedWindow& window : user.Windows()) {
    if (window.visible && window.className == corvtest::kPopupMenuClass) {
      row = PicturePixels(user.Shot(step), ScreenRect{window.left, window.top, window.right, window.top + 22});
    }
  }
  user.CloseMenus();
  return row;
}

TEST(PictureScenarioTest, APictureIsOpenedBlurredWithAPreviewUndoneAndRedone) {
  UserSession user("picture");
  const std::string picture = user.File("fields.png");
  ASSERT_TRUE(corvtest::MakeFieldsPicture(picture));
  ASSERT_TRUE(user.Start());
  EXPECT_TRUE(user.StartBoxes().empty()) << "a fresh install warned at start: " << user.StartBoxes().front();

  ASSERT_TRUE(user.MoveToolHolderAside());

  // 1. File > Open with the path typed.
  const auto window = OpenThroughTheDialog(user, picture, "fields.png");
  ASSERT_TRUE(window) << "no window for the opened picture";
  const auto shown = user.PictureIn(*window, kWidth, kHeight);
  ASSERT_TRUE(shown);
  const std::vector<Rgb> opened = PicturePixels(user.Shot("opened"), *shown);
  ASSERT_EQ(opened.size(), size_t{kWidth} * kHeight);
  for (int y : {0, kHeight / 2, kHeight - 1}) {
    EXPECT_EQ(PixelAt(opened, 0, y), kLeftField) << y;
    EXPECT_EQ(PixelAt(opened, kEdge - 1, y), kLeftField) << y;
    EXPECT_EQ(PixelAt(opened, kEdge, y), kRightField) << y;
    EXPECT_EQ(PixelAt(opened, kWidth - 1, y), kRightField) << y;
  }
  const std::vector<Rgb> nothingToUndo = UndoItemAsShown(user, "undo-item-at-start");
  ASSERT_FALSE(nothingToUndo.empty()) << "no Edit menu";

  // 3. Filter > Effects > Gaussian Blur: the preview follows the radius.
  const auto blur = corvtest::OpenGaussianBlur(user);
  ASSERT_TRUE(blur) << "no filter dialog with a radius and a preview";
  const ListedWindow& slider = blur->slider;
  const ScreenRect previewRect = corvtest::RectOf(blur->preview);
  const std::vector<Rgb> previewBefore = PicturePixels(user.Shot("blur-dialog"), previewRect);
  // The thumb takes the focus; each Right adds a tenth of a pixel to the radius.
  user.Click(slider.left + 12, (slider.top + slider.bottom) / 2);
  for (int step = 0; step < 25; ++step) user.Key(corvtest::kRightKey);
  EXPECT_NE(user.WaitForChange(previewRect, previewBefore, "blur-radius"), previewBefore)
      << "the preview did not follow the radius";
  const auto ok = user.Inside(blur->dialog, "Button", "OK");
  ASSERT_TRUE(ok);
  user.ClickCentre(*ok);
  ASSERT_TRUE(user.Idle());

  // The hard edge is a ramp now; the fields far from it are as they were.
  const std::vector<Rgb> blurred = PicturePixels(user.Shot("blurred"), *shown);
  for (int y : {0, kHeight / 2, kHeight - 1}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(PixelAt(blurred, 0, y), kLeftField);
    EXPECT_EQ(PixelAt(blurred, kWidth - 1, y), kRightField);
    int ramp = 0;
    for (int x = 1; x < kWidth; ++x) {
      EXPECT_LE(PixelAt(blurred, x, y)[0], PixelAt(blurred, x - 1, y)[0]) << x;
      EXPECT_GE(PixelAt(blurred, x, y)[2], PixelAt(blurred, x - 1, y)[2]) << x;
      const Rgb here = PixelAt(blurred, x, y);
      ramp += here != kLeftField && here != kRightField;
    }
    EXPECT_GE(ramp, 4) << "the edge stayed hard";
  }

  // 6. The Undo item names the blur now: it reads otherwise than with
  // nothing to undo.
  const std::vector<Rgb> blurToUndo = UndoItemAsShown(user, "undo-item-after-blur");
  EXPECT_NE(blurToUndo, nothingToUndo);

  // 6. Undo gives back the pixels before the blur exactly, Redo the blurred ones.
  user.Chord(corvtest::kControlKey, 'Z');
  EXPECT_EQ(PicturePixels(user.Shot("blur-undone"), *shown), opened);
  user.Chord(corvtest::kControlKey, 'Y');
  EXPECT_EQ(PicturePixels(user.Shot("blur-redone"), *shown), blurred);

  // 4. Layer > New (Yes, should it ask for 32 bits): the Layers panel shows
  // the new layer at once.
  const auto layersPanel = user.Panel("Layers");
  ASSERT_TRUE(layersPanel);
  const auto layerRows = user.Inside(*layersPanel, "Pavix.Tools.Grid");
  const auto blendMenu = user.Inside(*layersPanel, "ComboBox");
  ASSERT_TRUE(layerRows && blendMenu);
  const ScreenRect rowsRect = corvtest::RectOf(*layerRows);
  const corvtest::DesktopPicture beforeNewLayer = user.Shot("one-layer");
  const std::vector<Rgb> oneLayer = PicturePixels(beforeNewLayer, rowsRect);
  user.Menu('L', {'N'});
  if (corvtest::ShownBox(user.Corv())) user.Key('Y');
  EXPECT_NE(user.WaitForChange(rowsRect, oneLayer, "layer-added"), oneLayer) << "the Layers panel shows no new layer";
  EXPECT_EQ(PicturePixels(user.Shot("layer-added"), *shown), blurred) << "an empty layer changes nothing";
  // The current-layer marker stays on the top row, the new layer's now;
  // Down in the list takes it to Background below, and Up back again.
  const auto markerBefore = MarkerIn(beforeNewLayer, rowsRect);
  const auto markerOnNew = MarkerIn(user.Shot("marker-new-layer"), rowsRect);
  ASSERT_TRUE(markerBefore && markerOnNew) << "no current-layer marker";
  EXPECT_EQ(markerOnNew, markerBefore);
  user.Click(markerOnNew->first, markerOnNew->second + 4);
  user.Key(corvtest::kDownKey);
  const auto markerOnBackground = MarkerIn(user.Shot("marker-background"), rowsRect);
  ASSERT_TRUE(markerOnBackground);
  EXPECT_GT(markerOnBackground->second, markerOnNew->second) << "Down left the marker on the top row";
  user.Key(corvtest::kUpKey);
  EXPECT_EQ(MarkerIn(user.Shot("marker-back-on-new"), rowsRect), markerOnNew);
  // The Undo item names the new layer, not the blur any more.
  const std::vector<Rgb> layerToUndo = UndoItemAsShown(user, "undo-item-after-new-layer");
  EXPECT_NE(layerToUndo, blurToUndo);
  EXPECT_NE(layerToUndo, nothingToUndo);

  // The rectangle, two below the first tool in the Tool panel's list (white
  // inside, a black border), dragged across the edge onto the new layer.
  const auto toolPanel = user.WaitForDialog("Tool");
  ASSERT_TRUE(toolPanel);
  const auto toolMenu = user.Inside(*toolPanel, "ComboBoxEx32");
  ASSERT_TRUE(toolMenu);
  user.ClickCentre(*toolMenu);
  for (unsigned key : {corvtest::kDownKey, corvtest::kDownKey, corvtest::kReturn}) user.Key(key);
  ASSERT_TRUE(user.Inside(*toolPanel, "Static", "Roundness:")) << "the rectangle's page does not show";
  user.Drag(shown->left + 20, shown->top + 16, shown->left + 76, shown->top + 48);
  const std::vector<Rgb> drawn = user.WaitForChange(*shown, blurred, "rectangle-drawn");
  EXPECT_EQ(PixelAt(drawn, 40, 32), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelAt(drawn, 60, 32), (Rgb{255, 255, 255}));

  // Blend mode Multiply in the Layers panel: inside its border the
  // rectangle is the product of the two layers, and away from it the picture
  // is as it was.
  user.ClickCentre(*blendMenu);
  user.Type("M");
  user.Key(corvtest::kReturn);
  const std::vector<Rgb> multiplied = user.WaitForChange(*shown, drawn, "multiplied");
  int outOfProduct = 0;
  int changedAway = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgb base = PixelAt(blurred, x, y);
      const Rgb now = PixelAt(multiplied, x, y);
      if (x >= 22 && x <= 74 && y >= 18 && y <= 46) {
        for (size_t c = 0; c < 3; ++c) {
          outOfProduct += std::abs(int(now[c]) - int(base[c]) * int(PixelAt(drawn, x, y)[c]) / 255) > 1;
        }
      } else if (x < 18 || x > 78 || y < 14 || y > 50) {
        changedAway += now != base;
      }
    }
  }
  EXPECT_EQ(outOfProduct, 0);
  EXPECT_EQ(changedAway, 0);
  EXPECT_EQ(PixelAt(multiplied, 20, 32), (Rgb{0, 0, 0})) << "the black border stays black";

  // 6. Undo gives back the rectangle in normal mode, Redo the product. The
  // blend menu keeps the focus and, a panel taking the keys before the
  // shortcut file does, Ctrl+Y would go to it: Redo comes from the Edit menu.
  user.Chord(corvtest::kControlKey, 'Z');
  EXPECT_EQ(corvtest::DifferingPixels(user.WaitForChange(*shown, multiplied, "multiply-undone"), drawn), 0u);
  user.Menu('E', {corvtest::kDownKey, corvtest::kReturn});
  EXPECT_EQ(corvtest::DifferingPixels(user.WaitForChange(*shown, drawn, "multiply-redone"), multiplied), 0u);

  // 7 and 8. Saved as Corv's own file and opened again: the same picture,
  // and in the Layers panel, with the top layer chosen, the same top row,
  // the same visibility and lock column beside every row and the same blend
  // mode. The reopened file has every layer chosen, and a click on the top
  // row keeps the others so; the rows' names are compared in the top row.
  const ScreenRect topRow{rowsRect.left, rowsRect.top, rowsRect.right, rowsRect.top + 28};
  const ScreenRect besideRows{rowsRect.left, rowsRect.top, rowsRect.left + 60, rowsRect.bottom};
  auto layersAsShown = [&](const std::string& step) {
    user.Click(layerRows->left + 90, layerRows->top + 10);
    const auto desktop = user.Shot(step);
    return std::vector{PicturePixels(desktop, topRow), PicturePixels(desktop, besideRows),
                       PicturePixels(desktop, corvtest::RectOf(*blendMenu))};
  };
  const auto layersSaved = layersAsShown("layers-before-save");
  std::vector<std::string> boxes;
  ASSERT_TRUE(corvtest::SaveThroughTheDialog(user, user.File("layers.crv"), {"crv", "C", ""}, boxes));
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  corvtest::CloseActiveWindow(user);
  const auto reopened = corvtest::Reopen(user, user.File("layers.crv"), "layers.crv");
  ASSERT_TRUE(reopened) << "the saved file did not open";
  const auto reopenedAt = user.PictureIn(*reopened, kWidth, kHeight);
  ASSERT_TRUE(reopenedAt);
  EXPECT_EQ(corvtest::DifferingPixels(PicturePixels(user.Shot("layers-reopened"), *reopenedAt), multiplied), 0u);
  const auto layersReopened = layersAsShown("layers-reopened-top-chosen");
  EXPECT_EQ(corvtest::DifferingPixels(layersReopened[0], layersSaved[0]), 0u) << "the top layer's row differs";
  EXPECT_EQ(corvtest::DifferingPixels(layersReopened[1], layersSaved[1]), 0u) << "the rows' visibility differs";
  EXPECT_EQ(corvtest::DifferingPixels(layersReopened[2], layersSaved[2]), 0u) << "the blend mode differs";

  // 10. File > Exit, not saving the change; the next start warns of nothing.
  user.Menu('F', {'X'});
  EXPECT_EQ(user.ExitAnswering('N'), 0);
  user.Forget();
  ASSERT_TRUE(user.Start());
  EXPECT_TRUE(user.StartBoxes().empty()) << "the second start warned: " << user.StartBoxes().front();
  user.Shot("restarted");
  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.Corv().WaitForExit(), 0);
}

}  // namespace
