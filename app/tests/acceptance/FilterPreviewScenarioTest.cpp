// A user blurs a large picture: what the filter dialog's preview shows is
// what OK gives, at the preview's scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/tests/helpers/GaussianBlurDialog.h"
#include "app/tests/helpers/MagickFiles.h"
#include "app/tests/helpers/SaveAsDialog.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::Rgb;
using corvtest::ScreenRect;
using corvtest::UserSession;

constexpr int kSide = 1024;
constexpr double kLeastPsnr = 40.0;
constexpr unsigned kPageDown = 34;

// Blue with a yellow square: hard edges a blur turns into ramps, and blue
// corners that stay blue.
bool MakeSquarePicture(const std::string& path) {
  return corvtest::RunTool({"convert", "-size", std::to_string(kSide) + "x" + std::to_string(kSide), "xc:#2050c0",
                            "-fill", "#f0e040", "-draw", "rectangle 256,256 767,767", "PNG24:" + path})
             .exitCode == 0;
}

// Where the picture shows in the preview window: its blue corners bound it.
ScreenRect PictureInPreview(const corvtest::DesktopPicture& desktop, const ScreenRect& window) {
  ScreenRect found{window.right, window.bottom, window.left, window.top};
  for (int y = window.top; y < window.bottom; ++y) {
    for (int x = window.left; x < window.right; ++x) {
      const Rgb pixel = desktop.At(x, y);
      if (pixel[2] < pixel[0] + 80) continue;
      found.left = std::min(found.left, x);
      found.top = std::min(found.top, y);
      found.right = std::max(found.right, x + 1);
      found.bottom = std::max(found.bottom, y + 1);
    }
  }
  return found;
}

// A preview is complete once the progress bar below its picture is hidden.
bool PreviewComplete(UserSession& user, const corvtest::ListedWindow& preview) {
  constexpr int kBarHeight = 40;
  for (const corvtest::ListedWindow& part : user.Windows()) {
    if (part.parent == preview.parent && part.className == preview.className && part.visible &&
        part.bottom - part.top < kBarHeight) {
      return false;
    }
  }
  return true;
}

double Psnr(const std::vector<Rgb>& a, const std::string& b) {
  if (b.size() != a.size() * 3 || a.empty()) return 0.0;
  double squares = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t c = 0; c < 3; ++c) {
      const double d = double(a[i][c]) - double(uint8_t(b[i * 3 + c]));
      squares += d * d;
    }
  }
  const double mean = squares / double(a.size() * 3);
  return mean == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mean);
}

TEST(FilterPreviewScenarioTest, TheGaussianBlursPreviewIsTheAppliedBlurAtThePreviewsScale) {
  UserSession user("filter-preview");
  const std::string picture = user.File("square.png");
  ASSERT_TRUE(MakeSquarePicture(picture));
  ASSERT_TRUE(user.Start({picture}));
  ASSERT_TRUE(user.MoveToolHolderAside());
  const auto document = user.WaitForTitled("Doc.Bitmap", "square.png");
  ASSERT_TRUE(document);
  const ScreenRect documentRect = corvtest::RectOf(*document);
  const std::vector<Rgb> unblurred = corvtest::PicturePixels(user.Shot("opened"), documentRect);

  // Filter > Effects > Gaussian Blur; the radius goes from 0.5 to 20.5
  // pixels in ten pages of the slider.
  const auto blur = corvtest::OpenGaussianBlur(user);
  ASSERT_TRUE(blur) << "no filter dialog with a radius and a preview";
  const corvtest::ListedWindow& dialog = blur->dialog;
  const corvtest::ListedWindow& slider = blur->slider;
  const ScreenRect window = corvtest::RectOf(blur->preview);
  user.Shot("blur-dialog");
  user.Click(slider.left + 12, (slider.top + slider.bottom) / 2);
  for (int page = 0; page < 10; ++page) user.Key(kPageDown);
  ASSERT_TRUE(user.WaitUntil([&] {
    return user.Inside(dialog, "Static", "20.500").has_value() && PreviewComplete(user, blur->preview);
  })) << "no preview of a radius of 20.5";
  const corvtest::DesktopPicture previewed = user.Shot("blur-preview");
  const ScreenRect shown = PictureInPreview(previewed, window);
  ASSERT_GT(shown.Width(), 32) << "no picture in the preview";
  EXPECT_EQ(shown.Width(), shown.Height()) << "the preview is not square";
  const std::vector<Rgb> previewPixels = corvtest::PicturePixels(previewed, shown);
  const auto ok = user.Inside(dialog, "Button", "OK");
  ASSERT_TRUE(ok);
  user.ClickCentre(*ok);
  // The blur runs with its progress and Cancel in the window's status
  // line, and is done when they have gone and the window shows it.
  ASSERT_TRUE(user.WaitUntil([&] {
    return !user.Inside(*document, "Button", "Cancel") &&
           corvtest::PicturePixels(user.Shot("blurring"), documentRect) != unblurred;
  })) << "the blur never ended";
  user.Shot("blurred");

  // The blurred picture, saved and brought to the preview's size.
  const std::string saved = user.File("blurred.png");
  std::vector<std::string> boxes;
  ASSERT_TRUE(corvtest::SaveThroughTheDialog(user, saved, {"png", "P", "\x89PNG"}, boxes));
  ASSERT_TRUE(user.WaitUntil([&] { return std::filesystem::exists(saved); })) << "the blurred picture was not saved";
  const std::string size = std::to_string(shown.Width()) + "x" + std::to_string(shown.Height()) + "!";
  const std::string reduced = user.File("reduced.png");
  ASSERT_EQ(corvtest::RunTool({"convert", saved, "-filter", "box", "-resize", size, "PNG24:" + reduced}).exitCode, 0);
  EXPECT_GE(Psnr(previewPixels, corvtest::MagickPixels(reduced)), kLeastPsnr)
      << "dB between the preview and the applied blur";
  std::error_code failed;
  std::filesystem::copy_file(reduced, user.OutputFolder() / "applied-at-preview-scale.png", failed);
  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
