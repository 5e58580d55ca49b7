// The real Corv on its SDL display under an X server of the test's own, used
// through real X events (xdotool): a picture opened through the dialog, a
// line drawn, blurred, saved as PNG, and the program left through its menu.
// What the X screen shows agrees with the program's own desktop picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"
#include "platform/tests/helpers/MissingTool.h"
#include "platform/tests/helpers/TestsOfFile.h"

namespace {

using corvtest::DesktopPicture;
using corvtest::PicturePixels;
using corvtest::Rgb;
using corvtest::RunTool;
using corvtest::ScreenRect;
using corvtest::UserSession;

using corvtest::kLeftField;
using corvtest::kRightField;
constexpr int kWidth = corvtest::kFieldsWidth;
constexpr int kHeight = corvtest::kFieldsHeight;
constexpr int kEdge = corvtest::kFieldsEdge;
constexpr int kLineRow = 10, kLineFrom = 8, kLineTo = 40;

// One X server for the test program, with the SDL display chosen for every
// Corv it starts; the screen has the desktop's size.
class XEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!RunsTestsOf(__FILE__)) return;
    const std::string program = FindOnPath("Xvfb");
    missing = program.empty() ? "Xvfb" : !corvtest::HaveTool("xdotool") ? "xdotool" : !corvtest::HaveTool("import") ? "import" : "";
    if (!missing.empty()) return;
    display = server_.Start(program);
    if (display.empty()) return;
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("CORV_SCENARIO_DISPLAY", "sdl", 1);
    // The session bus library SDL starts keeps what it allocated.
    setenv("LSAN_OPTIONS", "suppressions=" CORV_SDL_LEAKS, 1);
  }
  void TearDown() override { server_.Stop(); }

  static std::string missing;
  static std::string display;

 private:
  XServer server_;
};
std::string XEnvironment::missing;
std::string XEnvironment::display;
const auto* const environment = ::testing::AddGlobalTestEnvironment(new XEnvironment);

// Input as a user's, through the X server: xdotool with its commands.
bool X(std::vector<std::string> commands) {
  commands.insert(commands.begin(), "xdotool");
  return RunTool(std::move(commands)).exitCode == 0;
}

// A press, moves of a few pixels and the release, as one stream of events.
bool XDrag(int fromX, int fromY, int toX, int toY) {
  std::vector<std::string> commands{"mousemove", std::to_string(fromX), std::to_string(fromY), "mousedown", "1"};
  const int steps = std::max(1, std::max(std::abs(toX - fromX), std::abs(toY - fromY)) / 4);
  for (int step = 1; step <= steps; ++step) {
    commands.insert(commands.end(), {"mousemove", std::to_string(fromX + (toX - fromX) * step / steps),
                                     std::to_string(fromY + (toY - fromY) * step / steps)});
  }
  commands.insert(commands.end(), {"mouseup", "1"});
  return X(commands);
}

bool XClick(int x, int y) { return X({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}); }

bool MenuShows(UserSession& user) { return user.WaitUntil([&] { return user.MenuOpen(); }); }

// The X screen as a picture of the desktop's size, through ImageMagick.
DesktopPicture XScreen(const UserSession& user, const std::string& name) {
  const std::string path = (user.OutputFolder() / (name + "-x-root.png")).string();
  if (RunTool({"import", "-display", XEnvironment::display, "-window", "root", path}).exitCode != 0) return {};
  return DesktopPicture(corvtest::MagickBytes(path));
}

// The key pixels: both fields at the corners and beside the edge, and the line.
std::vector<std::pair<int, int>> KeyPoints() {
  std::vector<std::pair<int, int>> points;
  for (int y : {0, kHeight / 2, kHeight - 1}) {
    for (int x : {0, kEdge - 1, kEdge, kWidth - 1}) points.emplace_back(x, y);
  }
  for (int x = kLineFrom; x <= kLineTo; x += 4) points.emplace_back(x, kLineRow);
  return points;
}

// The X screen once it shows what the program's desktop picture shows at
// the key pixels of the picture; the mismatches left after a minute.
std::vector<std::string> ScreenDisagreements(UserSession& user, const DesktopPicture& desktop, const ScreenRect& shown,
                                             const std::string& name) {
  std::vector<std::string> differing;
  user.WaitUntil([&] {
    const DesktopPicture screen = XScreen(user, name);
    differing.clear();
    if (!screen.Whole()) {
      differing.push_back("the X screen is not 1600 x 1000");
      return false;
    }
    for (const auto& [x, y] : KeyPoints()) {
      if (screen.At(shown.left + x, shown.top + y) != desktop.At(shown.left + x, shown.top + y)) {
        differing.push_back(std::to_string(x) + "," + std::to_string(y));
      }
    }
    return differing.empty();
  });
  return differing;
}

Rgb PixelAt(const std::vector<Rgb>& pixels, int x, int y) { return pixels[size_t(y) * kWidth + size_t(x)]; }

// Where the SDL window lies on the X screen and its size.
std::string HostWindowGeometry() {
  const std::string found = RunTool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Corvane$"}).output;
  const std::string id = found.substr(0, found.find('\n'));
  const std::string geometry = RunTool({"xdotool", "getwindowgeometry", "--shell", id}).output;
  std::istringstream lines(geometry);
  std::string x, y, width, height;
  for (std::string line; std::getline(lines, line);) {
    const std::string name = line.substr(0, line.find('='));
    const std::string value = line.substr(line.find('=') + 1);
    if (name == "X") x = value;
    if (name == "Y") y = value;
    if (name == "WIDTH") width = value;
    if (name == "HEIGHT") height = value;
  }
  return x + "," + y + " " + width + "x" + height;
}

TEST(SdlScenarioTest, APictureIsOpenedDrawnBlurredAndSavedThroughTheXServer) {
  if (!XEnvironment::missing.empty()) SKIP_OR_FAIL_WITHOUT(XEnvironment::missing);
  ASSERT_FALSE(XEnvironment::display.empty()) << "Xvfb did not start";
  UserSession user("sdl");
  const std::string picture = user.File("fields.png");
  ASSERT_TRUE(corvtest::MakeFieldsPicture(picture));
  ASSERT_TRUE(user.Start());
  EXPECT_TRUE(user.StartBoxes().empty()) << "a fresh install warned at start: " << user.StartBoxes().front();
  ASSERT_EQ(HostWindowGeometry(), "0,0 1600x1000") << "the SDL window does not cover the X screen";

  // The floating Brush and Tool holder is dragged aside, where it covers no
  // dialog; a click on the empty workspace gives the keyboard back, and the
  // pointer rests there so the keys reach the window under it.
  constexpr int kAsideLeft = 1040, kAsideTop = 594;
  const auto holder = user.WaitForDialog("Tool");
  ASSERT_TRUE(holder);
  ASSERT_TRUE(XDrag(holder->left + 60, holder->top + 6, kAsideLeft + 60, kAsideTop + 6));
  ASSERT_TRUE(user.WaitUntil([&] {
    const auto moved = user.Panel("Tool");
    return moved && moved->left == kAsideLeft && moved->top == kAsideTop;
  })) << "the Tool holder did not follow the drag";
  ASSERT_TRUE(XClick(700, 900));
  user.Shot("holder-aside");

  // File > Open with the path typed.
  ASSERT_TRUE(X({"key", "alt+f"}));
  ASSERT_TRUE(MenuShows(user)) << "File did not open";
  ASSERT_TRUE(X({"key", "o"}));
  ASSERT_TRUE(user.WaitForDialog("Open"));
  ASSERT_TRUE(X({"type", picture}));
  ASSERT_TRUE(user.WaitForTitled("Edit", picture)) << "the typed path does not show";
  ASSERT_TRUE(X({"key", "Return"}));
  const auto window = user.WaitForTitled("Doc.Bitmap", "fields.png");
  ASSERT_TRUE(window) << "no window for the opened picture";
  const auto shown = user.PictureIn(*window, kWidth, kHeight);
  ASSERT_TRUE(shown);
  const std::vector<Rgb> opened = PicturePixels(user.Shot("opened"), *shown);
  EXPECT_EQ(PixelAt(opened, 0, 0), kLeftField);
  EXPECT_EQ(PixelAt(opened, kWidth - 1, kHeight - 1), kRightField);

  // The line tool, the Draw tools bar's second button, and a drag along row
  // 10 of the left field: one colour along the drag, the field beside it.
  const auto drawBar = user.Panel("Draw tools");
  ASSERT_TRUE(drawBar);
  const auto toolButtons = user.Inside(*drawBar, "ToolbarWindow32");
  ASSERT_TRUE(toolButtons);
  constexpr int kToolButtonSide = 23;
  ASSERT_TRUE(XClick((toolButtons->left + toolButtons->right) / 2, toolButtons->top + kToolButtonSide * 3 / 2));
  ASSERT_TRUE(XDrag(shown->left + kLineFrom, shown->top + kLineRow, shown->left + kLineTo, shown->top + kLineRow));
  std::vector<Rgb> lined;
  ASSERT_TRUE(user.WaitUntil([&] {
    lined = PicturePixels(user.Shot("line-drawn"), *shown);
    return PixelAt(lined, kLineTo - 3, kLineRow) != kLeftField;
  })) << "the line does not show";
  const Rgb lineColour = PixelAt(lined, (kLineFrom + kLineTo) / 2, kLineRow);
  EXPECT_NE(lineColour, kLeftField);
  for (int x = kLineFrom + 3; x <= kLineTo - 3; ++x) EXPECT_EQ(PixelAt(lined, x, kLineRow), lineColour) << x;
  EXPECT_EQ(PixelAt(lined, kLineFrom - 3, kLineRow), kLeftField);
  EXPECT_EQ(PixelAt(lined, kLineTo + 3, kLineRow), kLeftField);
  EXPECT_EQ(PixelAt(lined, (kLineFrom + kLineTo) / 2, kLineRow + 3), kLeftField);
  const DesktopPicture lineDesktop = user.Shot("line-desktop");
  EXPECT_EQ(ScreenDisagreements(user, lineDesktop, *shown, "line"), std::vector<std::string>{});

  // Filter > Effects > Gaussian Blur, the radius raised with the slider's
  // keys until the preview follows, then OK.
  ASSERT_TRUE(X({"key", "alt+o"}));
  ASSERT_TRUE(MenuShows(user)) << "the Filter menu did not open";
  ASSERT_TRUE(X({"key", "Left", "e", "Down", "Down", "Return"}));
  const auto dialog = user.WaitForDialog("Effects");
  ASSERT_TRUE(dialog) << "no filter dialog";
  const auto slider = user.Inside(*dialog, "msctls_trackbar32");
  const auto ok = user.Inside(*dialog, "Button", "OK");
  ASSERT_TRUE(slider && ok);
  const auto preview = user.PreviewRightOf(*slider);
  ASSERT_TRUE(preview) << "no preview window";
  const ScreenRect previewRect = corvtest::RectOf(*preview);
  const std::vector<Rgb> previewBefore = PicturePixels(user.Shot("blur-dialog"), previewRect);
  // The thumb takes the focus; each Right adds a tenth of a pixel to the radius.
  std::vector<std::string> radius{"mousemove", std::to_string(slider->left + 12),
                                  std::to_string((slider->top + slider->bottom) / 2), "click", "1", "key"};
  for (int step = 0; step < 25; ++step) radius.push_back("Right");
  ASSERT_TRUE(X(radius));
  EXPECT_NE(user.WaitForChange(previewRect, previewBefore, "blur-radius"), previewBefore)
      << "the preview did not follow the radius";
  ASSERT_TRUE(XClick((ok->left + ok->right) / 2, (ok->top + ok->bottom) / 2));
  ASSERT_TRUE(user.WaitUntil([&] { return !user.Panel("Effects"); })) << "the filter dialog stayed";
  std::vector<Rgb> blurred;
  ASSERT_TRUE(user.WaitUntil([&] {
    blurred = PicturePixels(user.Shot("blurred"), *shown);
    return PixelAt(blurred, kEdge, kHeight / 2) != kRightField;
  })) << "the edge stayed hard";
  for (int y : {kHeight / 2, kHeight - 1}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(PixelAt(blurred, 0, y), kLeftField);
    EXPECT_EQ(PixelAt(blurred, kWidth - 1, y), kRightField);
    for (int x = kEdge - 6; x < kEdge + 6; ++x) EXPECT_LE(PixelAt(blurred, x + 1, y)[0], PixelAt(blurred, x, y)[0]) << x;
  }
  const DesktopPicture blurDesktop = user.Shot("blur-desktop");
  EXPECT_EQ(ScreenDisagreements(user, blurDesktop, *shown, "blurred"), std::vector<std::string>{});

  // File > Save As, the path typed and PNG chosen by its letter: the window
  // takes the file's name, and ImageMagick reads what the canvas shows.
  const std::string saved = user.File("saved.png");
  ASSERT_TRUE(X({"key", "alt+f"}));
  ASSERT_TRUE(MenuShows(user));
  ASSERT_TRUE(X({"key", "a"}));
  ASSERT_TRUE(user.WaitForDialog("Save As"));
  ASSERT_TRUE(X({"type", saved}));
  ASSERT_TRUE(user.WaitForTitled("Edit", saved)) << "the typed path does not show";
  ASSERT_TRUE(X({"key", "Tab", "End", "p", "Return"}));
  ASSERT_TRUE(user.WaitForTitled("Doc.Bitmap", "saved.png")) << "the window does not name the saved file";
  std::string canvas;
  for (const Rgb& pixel : PicturePixels(user.Shot("saved"), *shown)) canvas.append(pixel.begin(), pixel.end());
  EXPECT_EQ(corvtest::MagickBytes(saved), canvas) << "the saved file differs from the canvas";

  // File > Exit, any save question answered No: the program exits cleanly.
  ASSERT_TRUE(X({"key", "alt+f"}));
  ASSERT_TRUE(MenuShows(user));
  ASSERT_TRUE(X({"key", "x"}));
  bool asked = false;
  user.WaitUntil([&] { return (asked = corvtest::ShownBox(user.Corv()).has_value()); });
  if (asked) {
    user.Shot("save-question");
    ASSERT_TRUE(X({"key", "n"}));
  }
  EXPECT_EQ(user.Corv().WaitForExit(), 0);
}

}  // namespace
