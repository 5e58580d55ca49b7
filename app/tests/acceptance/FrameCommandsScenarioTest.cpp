// A user's commands on a large picture and on an animation: a picture wider
// and taller than its window is cropped to what the window shows and saved;
// every other frame of an animation is selected through Advanced Frame
// Selection and deleted, and the rest is saved.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::ListedWindow;
using corvtest::RunTool;
using corvtest::UserSession;

constexpr int kLargeWidth = 1900;
constexpr int kLargeHeight = 1300;

// Each pixel names its place: red the column's low byte, blue the row's,
// green their high bits.
void Coded(int x, int y, unsigned char* rgb) {
  rgb[0] = static_cast<unsigned char>(x & 0xff);
  rgb[1] = static_cast<unsigned char>(x >> 8 | (y >> 8) << 4);
  rgb[2] = static_cast<unsigned char>(y & 0xff);
}

bool WriteCodedPicture(const std::string& ppm) {
  std::ofstream out(ppm, std::ios::binary);
  out << "P6\n" << kLargeWidth << " " << kLargeHeight << "\n255\n";
  for (int y = 0; y < kLargeHeight; ++y) {
    for (int x = 0; x < kLargeWidth; ++x) {
      unsigned char rgb[3];
      Coded(x, y, rgb);
      out.write(reinterpret_cast<const char*>(rgb), 3);
    }
  }
  return static_cast<bool>(out);
}

// Width and height as ImageMagick reads them, and how many frames.
struct Identified {
  int width = 0;
  int height = 0;
  int frames = 0;
};

Identified Identify(const std::string& path) {
  Identified found;
  for (const std::string& line : corvtest::MagickIdentify(path, "%w %h")) {
    if (std::sscanf(line.c_str(), "%d %d", &found.width, &found.height) == 2) ++found.frames;
  }
  return found;
}

// Ctrl+S, answering any box with Enter, until the file changed.
void SaveInPlace(UserSession& user) {
  user.Chord(corvtest::kControlKey, 'S');
  for (int answer = 0; answer < 3; ++answer) {
    user.Idle();
    if (!corvtest::ShownBox(user.Corv())) break;
    user.Key(corvtest::kReturn);
  }
  user.Idle();
}

void Exit(UserSession& user) {
  user.Chord(corvtest::kAltKey, 115);
  for (int answer = 0; answer < 3 && !user.Corv().WaitForExit(std::chrono::seconds(5)); ++answer) {
    if (corvtest::ShownBox(user.Corv())) user.Key('N');
  }
  EXPECT_EQ(user.Corv().WaitForExit(), 0);
}

TEST(FrameCommandsScenarioTest, APictureLargerThanItsWindowIsCroppedToWhatTheWindowShows) {
  UserSession user("crop");
  const std::string ppm = user.File("large.ppm");
  const std::string picture = user.File("large.png");
  ASSERT_TRUE(WriteCodedPicture(ppm));
  ASSERT_EQ(RunTool({"convert", ppm, "PNG24:" + picture}).exitCode, 0);
  ASSERT_TRUE(user.Start({picture}));
  // The floating Brush and Tool holder goes aside, where it covers no picture.
  const auto holder = user.WaitForDialog("Tool");
  ASSERT_TRUE(holder);
  user.Drag(holder->left + 60, holder->top + 6, 1350, 700);
  // A click on the empty workspace gives the keyboard back to the frame.
  user.Click(1100, 900);
  const auto window = user.WaitForTitled("Doc.Bitmap", "large.png");
  ASSERT_TRUE(window) << "the picture did not open";
  user.Shot("opened");

  // It opens fitted to its window; View > Zoom > Zoom to 1:1 shows part of it,
  // and Image > Crop > To Window keeps that part.
  user.Menu('V', {'Z', '1'});
  user.CloseMenus();
  user.Shot("zoomed");
  user.Menu('I', {'C', 'W'});
  user.CloseMenus();
  const corvtest::DesktopPicture cropped = user.Shot("cropped");
  SaveInPlace(user);

  const Identified saved = Identify(picture);
  ASSERT_EQ(saved.frames, 1);
  EXPECT_GT(saved.width, 0);
  EXPECT_GT(saved.height, 0);
  EXPECT_LT(saved.width, kLargeWidth) << "the window shows only part of the picture";
  EXPECT_LT(saved.height, kLargeHeight);
  // What is left is one unbroken piece of the picture: its first pixel names
  // where it came from, and every other pixel lies where that says.
  const std::string pixels = corvtest::MagickBytes(picture);
  ASSERT_EQ(pixels.size(), size_t(saved.width) * saved.height * 3);
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(pixels[i]); };
  const int left = byte(0) | (byte(1) & 0xf) << 8;
  const int top = byte(2) | (byte(1) >> 4) << 8;
  int wrong = 0;
  for (int y = 0; y < saved.height; ++y) {
    for (int x = 0; x < saved.width; ++x) {
      unsigned char want[3];
      Coded(left + x, top + y, want);
      const size_t at = (size_t(y) * saved.width + x) * 3;
      if (byte(at) != want[0] || byte(at + 1) != want[1] || byte(at + 2) != want[2]) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "from " << left << ", " << top;
  EXPECT_LE(left + saved.width, kLargeWidth);
  EXPECT_LE(top + saved.height, kLargeHeight);
  // The window now shows the whole of what is left, at its place.
  const auto shown = user.PictureIn(*window, saved.width, saved.height);
  ASSERT_TRUE(shown);
  int misdrawn = 0;
  for (int y = 0; y < saved.height; y += 7) {
    for (int x = 0; x < saved.width; x += 7) {
      unsigned char want[3];
      Coded(left + x, top + y, want);
      const corvtest::Rgb got = cropped.At(shown->left + x, shown->top + y);
      if (got != corvtest::Rgb{want[0], want[1], want[2]}) ++misdrawn;
    }
  }
  EXPECT_EQ(misdrawn, 0);
  Exit(user);
}

TEST(FrameCommandsScenarioTest, AdvancedSelectionPicksEveryOtherFrameForDeletion) {
  UserSession user("advanced");
  const std::string animation = user.File("frames.gif");
  const char* colours[] = {"#dc2828", "#28b43c", "#283cdc", "#e6c828", "#8040c0", "#40c0c0"};
  std::vector<std::string> convert{"convert", "-size", "32x32"};
  for (const char* colour : colours) {
    convert.push_back("-delay");
    convert.push_back("10");
    convert.push_back(std::string("xc:") + colour);
  }
  convert.push_back(animation);
  ASSERT_EQ(RunTool(convert).exitCode, 0);
  ASSERT_TRUE(user.Start({animation}));
  ASSERT_TRUE(user.WaitForTitled("Doc.Animation", "frames.gif")) << "the animation did not open";

  // Animation > Select Frames > Advanced...: over all frames, one selected and one skipped.
  user.Menu('A', {corvtest::kDownKey, corvtest::kDownKey, corvtest::kRightKey, 'D'});
  ASSERT_TRUE(user.WaitForDialog("Advanced Frame Selection"));
  user.Shot("advanced");
  user.Key(corvtest::kReturn);
  // Animation > Delete Frames.
  user.Menu('A', {'D'});
  user.CloseMenus();
  user.Shot("deleted");
  SaveInPlace(user);

  const Identified saved = Identify(animation);
  ASSERT_EQ(saved.frames, 3);
  const std::string pixels = corvtest::MagickBytes(animation);
  ASSERT_EQ(pixels.size(), size_t{3} * 32 * 32 * 3);
  // Frames 1, 3 and 5 are left.
  const std::string kept[] = {"28b43c", "e6c828", "40c0c0"};
  for (int frame = 0; frame < 3; ++frame) {
    char hex[7];
    const size_t at = size_t(frame) * 32 * 32 * 3;
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", static_cast<unsigned char>(pixels[at]),
                  static_cast<unsigned char>(pixels[at + 1]), static_cast<unsigned char>(pixels[at + 2]));
    EXPECT_EQ(hex, kept[frame]) << frame;
  }
  Exit(user);
}

}  // namespace
