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
  bool changed = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!changed && std::chrono::steady_clock::now() < until) {
    changed = PicturePixels(user.Shot("blur-radius"), previewRect) != previewBefore;
  }
  EXPECT_TRUE(changed) << "the preview did not follow the radius";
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
