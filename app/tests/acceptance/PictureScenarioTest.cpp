// A new user's first session with a picture: open it through the dialog,
// blur it with a preview, undo and redo, leave and come back.
#include <gtest/gtest.h>

#include <cstdlib>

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

  // 3. Filter > Effects > Gaussian Blur: the preview follows the radius.
  user.Menu('O', {corvtest::kLeftKey, 'E', corvtest::kDownKey, corvtest::kDownKey, corvtest::kReturn});
  const auto dialog = user.WaitForDialog("Effects");
  ASSERT_TRUE(dialog) << "no filter dialog";
  const auto slider = user.Inside(*dialog, "msctls_trackbar32");
  ASSERT_TRUE(slider);
  std::optional<ListedWindow> preview;
  for (const ListedWindow& part : user.Windows()) {
    if (part.visible && part.className == "Pavix.NoRedrawVH" && part.left > slider->right &&
        part.bottom - part.top > 100 && (!preview || part.left < preview->left)) {
      preview = part;
    }
  }
  ASSERT_TRUE(preview) << "no preview window";
  const ScreenRect previewRect = corvtest::RectOf(*preview);
  const std::vector<Rgb> previewBefore = PicturePixels(user.Shot("blur-dialog"), previewRect);
  // The thumb takes the focus; each Right adds a tenth of a pixel to the radius.
  user.Click(slider->left + 12, (slider->top + slider->bottom) / 2);
  for (int step = 0; step < 25; ++step) user.Key(corvtest::kRightKey);
  EXPECT_NE(user.WaitForChange(previewRect, previewBefore, "blur-radius"), previewBefore)
      << "the preview did not follow the radius";
  const auto ok = user.Inside(*dialog, "Button", "OK");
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

  // 6. Undo gives back the pixels before the blur exactly, Redo the blurred ones.
  user.Chord(corvtest::kControlKey, 'Z');
  EXPECT_EQ(PicturePixels(user.Shot("blur-undone"), *shown), opened);
  user.Chord(corvtest::kControlKey, 'Y');
  EXPECT_EQ(PicturePixels(user.Shot("blur-redone"), *shown), blurred);

  // 4. Layer > New (Yes, should it ask for 32 bits): the Layers panel shows
  // the new layer at once.
  std::optional<ListedWindow> layersPanel;
  for (const ListedWindow& part : user.Windows()) {
    if (part.visible && part.className == corvtest::kDialogClass && part.text == "Layers" && !layersPanel) {
      layersPanel = part;
    }
  }
  ASSERT_TRUE(layersPanel);
  const auto layerRows = user.Inside(*layersPanel, "Pavix.Tools.Grid");
  const auto blendMenu = user.Inside(*layersPanel, "ComboBox");
  ASSERT_TRUE(layerRows && blendMenu);
  const ScreenRect rowsRect = corvtest::RectOf(*layerRows);
  const std::vector<Rgb> oneLayer = PicturePixels(user.Shot("one-layer"), rowsRect);
  user.Menu('L', {'N'});
  if (corvtest::ShownBox(user.Corv())) user.Key('Y');
  EXPECT_NE(user.WaitForChange(rowsRect, oneLayer, "layer-added"), oneLayer) << "the Layers panel shows no new layer";
  EXPECT_EQ(PicturePixels(user.Shot("layer-added"), *shown), blurred) << "an empty layer changes nothing";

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
