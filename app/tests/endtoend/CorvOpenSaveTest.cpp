// The real program opening, changing and saving files, driven by input only
// and checked on the desktop's pixels and with ImageMagick.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "app/tests/helpers/CorvProcess.h"
#include "app/tests/helpers/CorvStart.h"
#include "app/tests/helpers/MagickFiles.h"

namespace {

using corvtest::CorvFolders;
using corvtest::CorvProcess;
using corvtest::ListedWindow;
using corvtest::MagickPixels;
using corvtest::MakeImage;
using corvtest::ShownBox;
using corvtest::StartedFrame;

constexpr unsigned kAlt = 18;
constexpr unsigned kControl = 17;
constexpr unsigned kDown = 40;
constexpr int kDesktopWidth = 1280;
constexpr int kDesktopHeight = 800;
constexpr int kImageWidth = 40;
constexpr int kImageHeight = 30;

using Rgb = std::array<uint8_t, 3>;
constexpr Rgb kPink{200, 30, 100};
constexpr Rgb kBlue{30, 100, 200};

// The first visible window of the class, answering every box that shows
// before it, their texts kept in answered when given.
std::optional<ListedWindow> OpenedWindow(CorvProcess& corv, const std::string& className,
                                         std::vector<std::string>* answered = nullptr) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < until) {
    if (!corv.WaitForIdle()) return std::nullopt;
    if (const auto box = ShownBox(corv)) {
      if (answered) answered->push_back(corvtest::BoxText(corv, *box));
      corv.Key(corvtest::kReturn);
      continue;
    }
    for (const ListedWindow& window : corv.Windows()) {
      if (window.visible && window.className == className) return window;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

// The desktop's pixels, three bytes each; empty when the shot failed.
std::string DesktopPixels(CorvProcess& corv, const CorvFolders& folders) {
  const std::string shot = (folders.Root() / "shot.png").string();
  if (corv.Ask("shot " + shot) != "ok\n") return {};
  std::string pixels = MagickPixels(shot);
  return pixels.size() == size_t{kDesktopWidth} * kDesktopHeight * 3 ? pixels : std::string();
}

Rgb DesktopPixel(const std::string& pixels, int x, int y) {
  const size_t at = (size_t(y) * kDesktopWidth + x) * 3;
  return {uint8_t(pixels[at]), uint8_t(pixels[at + 1]), uint8_t(pixels[at + 2])};
}

// How many desktop pixels inside the window have the colour; the window's
// scroll bars may cover part of a small picture.
int CountInWindow(CorvProcess& corv, const CorvFolders& folders, const ListedWindow& window, const Rgb& colour) {
  const std::string pixels = DesktopPixels(corv, folders);
  if (pixels.empty()) return -1;
  int count = 0;
  for (int y = std::max(0, window.top); y < std::min(kDesktopHeight, window.bottom); ++y) {
    for (int x = std::max(0, window.left); x < std::min(kDesktopWidth, window.right); ++x) {
      count += DesktopPixel(pixels, x, y) == colour;
    }
  }
  return count;
}

// The canvas of a document window: its widest view pane, which leaves out
// the rulers and an animation's reel of thumbnails.
std::optional<ListedWindow> CanvasOf(CorvProcess& corv, const ListedWindow& window) {
  const std::vector<ListedWindow> windows = corv.Windows();
  std::optional<ListedWindow> canvas;
  for (const ListedWindow& pane : windows) {
    if (pane.parent != window.handle || !pane.visible) continue;
    for (const ListedWindow& view : windows) {
      if (view.parent != pane.handle || !view.visible || view.className != "Anim.RedrawVH") continue;
      const auto area = [](const ListedWindow& w) { return (w.right - w.left) * (w.bottom - w.top); };
      if (!canvas || area(view) > area(*canvas)) canvas = view;
    }
  }
  return canvas;
}

// Alt and the menu's mnemonic, then the item's, each once the program is idle.
void ChooseFromMenu(CorvProcess& corv, unsigned menu, unsigned item) {
  corv.Chord(kAlt, menu);
  ASSERT_TRUE(corv.WaitForWindow("#32768")) << "the menu did not open";
  ASSERT_TRUE(corv.WaitForIdle());
  corv.Key(item);
  ASSERT_TRUE(corv.WaitForIdle());
}

TEST(CorvOpenSaveTest, APngNamedOnTheCommandLineOpensInAPictureWindow) {
  CorvFolders folders;
  const std::string file = folders.File("pink.png");
  ASSERT_TRUE(MakeImage(file, kImageWidth, kImageHeight, {"#c81e64"}));
  CorvProcess corv(folders, {file});
  ASSERT_TRUE(StartedFrame(corv));
  const auto window = OpenedWindow(corv, "Doc.Bitmap");
  ASSERT_TRUE(window) << "no picture window";
  EXPECT_NE(window->text.find("pink.png"), std::string::npos) << window->text;
  const int shown = CountInWindow(corv, folders, *window, kPink);
  EXPECT_GT(shown, kImageWidth * kImageHeight / 4);
  EXPECT_LE(shown, kImageWidth * kImageHeight);
  // Once the file is open the status bar's progress strips are gone again.
  ASSERT_TRUE(corv.WaitForIdle());
  for (const ListedWindow& listed : corv.Windows()) {
    EXPECT_FALSE(listed.visible && listed.className == "Button" && listed.text == "Cancel" &&
                 listed.top > kDesktopHeight - 40)
        << "a Cancel button left in the status bar";
  }
  corv.Chord(kAlt, 115);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

TEST(CorvOpenSaveTest, AMissingFileIsReportedAndTheNextOneStillOpens) {
  CorvFolders folders;
  const std::string file = folders.File("blue.png");
  ASSERT_TRUE(MakeImage(file, kImageWidth, kImageHeight, {"#1e64c8"}));
  CorvProcess corv(folders, {folders.File("missing.png"), file});
  std::vector<std::string> boxes;
  ASSERT_TRUE(StartedFrame(corv, &boxes));
  const auto window = OpenedWindow(corv, "Doc.Bitmap", &boxes);
  ASSERT_TRUE(window);
  int missing = 0;
  for (const std::string& text : boxes) missing += text.find("missing.png") != std::string::npos;
  EXPECT_EQ(missing, 1) << "one box names the missing file";
  EXPECT_NE(window->text.find("blue.png"), std::string::npos) << window->text;
  int pictures = 0;
  for (const ListedWindow& listed : corv.Windows()) pictures += listed.visible && listed.className == "Doc.Bitmap";
  EXPECT_EQ(pictures, 1);
  corv.Chord(kAlt, 115);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

// Deleting the first frame shows the second; Undo brings the first back,
// Redo takes it away again, and Save writes the one frame left.
TEST(CorvOpenSaveTest, AnOperationFromTheMenuIsUndoneRedoneAndSaved) {
  CorvFolders folders;
  const std::string file = folders.File("two.gif");
  ASSERT_TRUE(MakeImage(file, kImageWidth, kImageHeight, {"#c81e64", "#1e64c8"}));
  CorvProcess corv(folders, {file});
  ASSERT_TRUE(StartedFrame(corv));
  const auto opened = OpenedWindow(corv, "Doc.Animation");
  ASSERT_TRUE(opened) << "no animation window";
  const auto window = CanvasOf(corv, *opened);
  ASSERT_TRUE(window) << "no canvas in the animation window";
  const int frame = kImageWidth * kImageHeight;
  const int shown = CountInWindow(corv, folders, *window, kPink);
  ASSERT_GT(shown, frame / 4);

  ChooseFromMenu(corv, 'A', 'D');
  EXPECT_EQ(CountInWindow(corv, folders, *window, kBlue), shown) << "after Delete Frames";
  corv.Chord(kControl, 'Z');
  ASSERT_TRUE(corv.WaitForIdle());
  EXPECT_EQ(CountInWindow(corv, folders, *window, kPink), shown) << "after Undo";
  // The Redo item's text names the step, without a mnemonic: it is the second item.
  ChooseFromMenu(corv, 'E', kDown);
  corv.Key(corvtest::kReturn);
  ASSERT_TRUE(corv.WaitForIdle());
  EXPECT_EQ(CountInWindow(corv, folders, *window, kBlue), shown) << "after Redo";

  ChooseFromMenu(corv, 'F', 'S');
  ASSERT_FALSE(ShownBox(corv)) << "the save showed a box";
  const std::string saved = MagickPixels(file);
  ASSERT_EQ(saved.size(), size_t(frame) * 3) << "one frame saved";
  EXPECT_EQ(Rgb({uint8_t(saved[0]), uint8_t(saved[1]), uint8_t(saved[2])}), kBlue);
  corv.Chord(kAlt, 115);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

// Play, from the menu or by its shortcut, plays an animation in its window:
// the later frames come up on their own, also when the file gives them no
// delay at all.
TEST(CorvOpenSaveTest, AnAnimationPlaysInItsWindow) {
  constexpr unsigned kF5 = 116;
  // Blue frames enough to show for a second or more, however slowly the
  // desktop is read back.
  struct Case {
    const char* delay;
    int blueFrames;
    bool byShortcut;
  } cases[] = {{"100", 2, false}, {"0", 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byShortcut ? "F5" : "Animation > Transport > Play");
    CorvFolders folders;
    std::ofstream(folders.Root() / "bin" / "Corv.key") << "[KeyboardLayout]\n<F5>=AnimationTransportPlay()\n";
    const std::string file = folders.File("played.gif");
    std::string frames = " xc:'#c81e64'";
    for (int n = 0; n < c.blueFrames; ++n) frames += " xc:'#1e64c8'";
    ASSERT_EQ(std::system(("convert -delay " + std::string(c.delay) + " -size 40x30" + frames + " '" + file + "'").c_str()),
              0);
    CorvProcess corv(folders, {file});
    ASSERT_TRUE(StartedFrame(corv));
    const auto opened = OpenedWindow(corv, "Doc.Animation");
    ASSERT_TRUE(opened) << "no animation window";
    const auto window = CanvasOf(corv, *opened);
    ASSERT_TRUE(window) << "no canvas in the animation window";
    ASSERT_GT(CountInWindow(corv, folders, *window, kPink), kImageWidth * kImageHeight / 4);
    ASSERT_EQ(CountInWindow(corv, folders, *window, kBlue), 0);
    if (c.byShortcut) {
      corv.Key(kF5);
    } else {
      ChooseFromMenu(corv, 'A', 'R');
      corv.Key('P');
    }
    bool played = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!played && std::chrono::steady_clock::now() < until) {
      played = CountInWindow(corv, folders, *window, kBlue) > kImageWidth * kImageHeight / 4;
    }
    EXPECT_TRUE(played) << "the later frames never showed";
    corv.Chord(kAlt, 115);
    EXPECT_EQ(corv.WaitForExit(), 0);
  }
}

// The sample the first start opens goes below a file named on the command
// line, which is the active window: its caption has the active colour.
TEST(CorvOpenSaveTest, AFileNamedOnTheCommandLineOpensAboveTheSample) {
  CorvFolders folders;
  const char* built = std::getenv("CORV_BIN_DIR");
  ASSERT_TRUE(built);
  std::filesystem::copy_file(std::filesystem::path(built) / "startup.gif", folders.Root() / "bin" / "startup.gif");
  const std::string file = folders.File("pink.png");
  ASSERT_TRUE(MakeImage(file, kImageWidth, kImageHeight, {"#c81e64"}));
  CorvProcess corv(folders, {file});
  ASSERT_TRUE(StartedFrame(corv));
  const auto sample = OpenedWindow(corv, "Doc.Animation");
  const auto named = OpenedWindow(corv, "Doc.Bitmap");
  ASSERT_TRUE(sample && named);
  ASSERT_TRUE(corv.WaitForIdle());
  const std::string shot = (folders.Root() / "shot.png").string();
  ASSERT_EQ(corv.Ask("shot " + shot), "ok\n");
  const std::string pixels = MagickPixels(shot);
  ASSERT_EQ(pixels.size(), size_t{kDesktopWidth} * kDesktopHeight * 3);
  const auto pixel = [&](int x, int y) {
    const size_t at = (size_t(y) * kDesktopWidth + x) * 3;
    return Rgb{uint8_t(pixels[at]), uint8_t(pixels[at + 1]), uint8_t(pixels[at + 2])};
  };
  // The main frame is active; its caption shows the colour.
  const Rgb active = pixel(kDesktopWidth / 2, 8);
  const auto activeInCaption = [&](const ListedWindow& window) {
    int count = 0;
    for (int y = std::max(0, window.top); y < std::min(window.bottom, window.top + 24); ++y) {
      for (int x = std::max(0, window.left); x < std::min(kDesktopWidth, window.right); ++x) count += pixel(x, y) == active;
    }
    return count;
  };
  EXPECT_GT(activeInCaption(*named), 0) << "the named file is not the active window";
  EXPECT_EQ(activeInCaption(*sample), 0) << "the sample is the active window";
  corv.Chord(kAlt, 115);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

// A 40 x 30 pink PNG among the test's files; empty when it could not be made.
std::string PinkPicture(const CorvFolders& folders) {
  const std::string file = folders.File("pink.png");
  return MakeImage(file, kImageWidth, kImageHeight, {"#c81e64"}) ? file : std::string();
}

// The window of the picture named on the command line, once the frame shows.
std::optional<ListedWindow> StartedPicture(CorvProcess& corv) {
  if (!StartedFrame(corv)) return std::nullopt;
  return OpenedWindow(corv, "Doc.Bitmap");
}

// The window of the animation named on the command line, once the frame shows.
std::optional<ListedWindow> StartedAnimation(CorvProcess& corv) {
  if (!StartedFrame(corv)) return std::nullopt;
  return OpenedWindow(corv, "Doc.Animation");
}

// The program closes; the changed picture asks whether to save: no.
void CloseWithoutSaving(CorvProcess& corv) {
  corv.Chord(kAlt, 115);
  for (int answer = 0; answer < 3 && !corv.WaitForExit(std::chrono::seconds(5)); ++answer) {
    if (ShownBox(corv)) corv.Key('N');
  }
  EXPECT_EQ(corv.WaitForExit(), 0);
}

// The desktop rectangle of the window's pink pixels, edges included.
struct PinkBox {
  int left = kDesktopWidth, top = kDesktopHeight, right = 0, bottom = 0;
};
PinkBox ShownPink(const std::string& pixels, const ListedWindow& window) {
  PinkBox pink;
  if (pixels.empty()) return pink;
  for (int y = std::max(0, window.top); y < std::min(kDesktopHeight, window.bottom); ++y) {
    for (int x = std::max(0, window.left); x < std::min(kDesktopWidth, window.right); ++x) {
      if (DesktopPixel(pixels, x, y) != kPink) continue;
      pink = {std::min(pink.left, x), std::min(pink.top, y), std::max(pink.right, x), std::max(pink.bottom, y)};
    }
  }
  return pink;
}

// A drag with the left button along the desktop row, across the picture.
void DragAlong(CorvProcess& corv, const PinkBox& pink, int row) {
  corv.Ask("move " + std::to_string(pink.left + 4) + " " + std::to_string(row));
  corv.Ask("button left down");
  for (int x = pink.left + 8; x <= pink.right - 4; x += 4) corv.Ask("move " + std::to_string(x) + " " + std::to_string(row));
  corv.Ask("button left up");
  ASSERT_TRUE(corv.WaitForIdle());
}

// A drag across the picture draws with the chosen tool: the pixels under the
// stroke change, and Undo takes the stroke back.
TEST(CorvOpenSaveTest, ADragAcrossThePictureDrawsAStrokeThatUndoTakesBack) {
  CorvFolders folders;
  const std::string file = PinkPicture(folders);
  ASSERT_FALSE(file.empty());
  CorvProcess corv(folders, {file});
  const auto window = StartedPicture(corv);
  ASSERT_TRUE(window);
  const PinkBox pink = ShownPink(DesktopPixels(corv, folders), *window);
  ASSERT_GT(pink.right - pink.left, kImageWidth / 2) << "the picture does not show";
  const int before = CountInWindow(corv, folders, *window, kPink);
  DragAlong(corv, pink, (pink.top + pink.bottom) / 2);
  const int drawn = CountInWindow(corv, folders, *window, kPink);
  EXPECT_LT(drawn, before - kImageWidth / 4) << "the stroke left the picture as it was";
  corv.Chord(kControl, 'Z');
  ASSERT_TRUE(corv.WaitForIdle());
  EXPECT_EQ(CountInWindow(corv, folders, *window, kPink), before) << "after Undo";
  CloseWithoutSaving(corv);
}

// A drag along a row near the top draws on that row: the stroke lands where
// the pointer went, and the lower half of the picture keeps its colour.
TEST(CorvOpenSaveTest, ADragNearTheTopDrawsOnThatRowNotMirrored) {
  CorvFolders folders;
  // Taller than wide, so that a mirrored stroke lands far from the drag.
  constexpr int kTallHeight = 60;
  const std::string file = folders.File("tall.png");
  ASSERT_TRUE(MakeImage(file, kImageWidth, kTallHeight, {"#c81e64"}));
  CorvProcess corv(folders, {file});
  const auto window = StartedPicture(corv);
  ASSERT_TRUE(window);
  const PinkBox pink = ShownPink(DesktopPixels(corv, folders), *window);
  const int shownRows = pink.bottom - pink.top + 1;
  ASSERT_GE(shownRows, kTallHeight) << "the picture shows cut off";
  // Image row 4, in the middle of its desktop rows.
  const int rowHeight = shownRows / kTallHeight;
  const int row = pink.top + 4 * rowHeight + rowHeight / 2;
  DragAlong(corv, pink, row);
  const std::string pixels = DesktopPixels(corv, folders);
  ASSERT_FALSE(pixels.empty());
  const auto pinkIn = [&](int y) {
    int count = 0;
    for (int x = pink.left; x <= pink.right; ++x) count += DesktopPixel(pixels, x, y) == kPink;
    return count;
  };
  EXPECT_LT(pinkIn(row), (pink.right - pink.left) / 2) << "the dragged row was not drawn on";
  for (int y = pink.top + shownRows / 2; y <= pink.bottom; ++y) {
    EXPECT_EQ(pinkIn(y), pink.right - pink.left + 1) << "drawn on desktop row " << y << ", below the drag at " << row;
  }
  CloseWithoutSaving(corv);
}

// The caret keys draw without the mouse: Ctrl+Space starts a drag at the
// caret in the top-left corner, End takes it to the last column, and
// Ctrl+Space ends it, drawing along the top row.
TEST(CorvOpenSaveTest, AKeyboardDragAlongTheTopRowDrawsThere) {
  CorvFolders folders;
  // The keys come from the installed key file and act at the pixel caret.
  folders.InstallBesideProgram();
  folders.SetPixelCaret(true);
  const std::string file = PinkPicture(folders);
  ASSERT_FALSE(file.empty());
  CorvProcess corv(folders, {file});
  const auto window = StartedPicture(corv);
  ASSERT_TRUE(window);
  const int before = CountInWindow(corv, folders, *window, kPink);
  constexpr unsigned kSpace = 32;
  constexpr unsigned kEnd = 35;
  corv.Chord(kControl, kSpace);
  corv.Key(kEnd);
  corv.Chord(kControl, kSpace);
  ASSERT_TRUE(corv.WaitForIdle());
  EXPECT_LT(CountInWindow(corv, folders, *window, kPink), before - kImageWidth / 2)
      << "the keyboard drag left the picture as it was";
  CloseWithoutSaving(corv);
}

// Frames dragged from an animation's reel and dropped on the empty
// workspace become a new animation, opened where they were dropped.
TEST(CorvOpenSaveTest, FramesDraggedFromTheReelOntoTheWorkspaceOpenAsANewAnimationThere) {
  CorvFolders folders;
  const std::string file = folders.File("two.gif");
  ASSERT_TRUE(MakeImage(file, kImageWidth, kImageHeight, {"#c81e64", "#1e64c8"}));
  CorvProcess corv(folders, {file});
  ASSERT_TRUE(StartedFrame(corv));
  const auto window = OpenedWindow(corv, "Doc.Animation");
  ASSERT_TRUE(window);
  std::optional<ListedWindow> reel, workspace;
  for (const ListedWindow& listed : corv.Windows()) {
    if (listed.visible && listed.className == "Pavix.Tools.Grid" && listed.left >= window->left &&
        listed.right <= window->right && listed.top >= window->top && listed.bottom <= window->bottom) {
      reel = listed;
    }
    if (listed.className == "MDIClient") workspace = listed;
  }
  ASSERT_TRUE(reel && workspace);
  // Below and right of the picture's window, clear of the links.
  struct {
    int x, y;
  } const drop{std::max(window->right + 150, workspace->left + 300), std::max(window->bottom + 100, workspace->top + 250)};
  ASSERT_LT(drop.x, workspace->right - 200);
  ASSERT_LT(drop.y, workspace->bottom - 60);
  struct {
    int x, y;
  } const press{reel->left + 12, reel->top + 12};
  corv.Ask("move " + std::to_string(press.x) + " " + std::to_string(press.y));
  corv.Ask("button left down");
  for (int step = 1; step <= 10; ++step) {
    const int x = press.x + (drop.x - press.x) * step / 10;
    const int y = press.y + (drop.y - press.y) * step / 10;
    corv.Ask("move " + std::to_string(x) + " " + std::to_string(y));
  }
  corv.Ask("button left up");
  std::vector<ListedWindow> animations;
  for (int wait = 0; wait < 100 && animations.size() < 2; ++wait) {
    ASSERT_TRUE(corv.WaitForIdle());
    animations.clear();
    for (const ListedWindow& listed : corv.Windows()) {
      if (listed.visible && listed.className == "Doc.Animation") animations.push_back(listed);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(animations.size(), 2u) << "the drop made no new animation";
  const auto made = std::find_if(animations.begin(), animations.end(),
                                 [&](const ListedWindow& listed) { return listed.handle != window->handle; });
  EXPECT_TRUE(made->left <= drop.x && drop.x < made->right && made->top <= drop.y && drop.y < made->bottom)
      << "the new window is not where the frames were dropped";
  CloseWithoutSaving(corv);
}

// The zoom field in the picture window's status strip, in per cent.
std::string ZoomField(CorvProcess& corv, const ListedWindow& window) {
  for (const ListedWindow& listed : corv.Windows()) {
    // The field may reach past the small window's edge.
    if (listed.visible && listed.className == "Edit" && listed.left >= window.left && listed.left < window.right &&
        listed.top >= window.top && listed.top < window.bottom) {
      return listed.text;
    }
  }
  return {};
}

// A turn of the wheel over the picture zooms in one step, the next turn back out.
TEST(CorvOpenSaveTest, TheWheelOverThePictureZoomsInAndOut) {
  CorvFolders folders;
  const std::string file = folders.File("pink.png");
  ASSERT_TRUE(MakeImage(file, kImageWidth, kImageHeight, {"#c81e64"}));
  CorvProcess corv(folders, {file});
  ASSERT_TRUE(StartedFrame(corv));
  const auto window = OpenedWindow(corv, "Doc.Bitmap");
  ASSERT_TRUE(window);
  ASSERT_EQ(ZoomField(corv, *window), "100.0");
  corv.Ask("move " + std::to_string((window->left + window->right) / 2) + " " +
           std::to_string((window->top + window->bottom) / 2));
  corv.Ask("wheel 120");
  ASSERT_TRUE(corv.WaitForIdle());
  EXPECT_EQ(ZoomField(corv, *window), "200.0");
  corv.Ask("wheel -120");
  ASSERT_TRUE(corv.WaitForIdle());
  EXPECT_EQ(ZoomField(corv, *window), "100.0");
  corv.Chord(kAlt, 115);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

// Save As asks for a file even for a picture that has its own format, and
// writes the copy there; the file it came from stays as it was.
TEST(CorvOpenSaveTest, SaveAsWritesTheChosenFileBesideTheOpenedOne) {
  CorvFolders folders;
  const std::string file = folders.File("pink.png");
  const std::string copy = folders.File("copy.png");
  ASSERT_TRUE(MakeImage(file, kImageWidth, kImageHeight, {"#c81e64"}));
  const std::string before = MagickPixels(file);
  CorvProcess corv(folders, {file});
  ASSERT_TRUE(StartedFrame(corv));
  ASSERT_TRUE(OpenedWindow(corv, "Doc.Bitmap"));

  ChooseFromMenu(corv, 'F', 'A');
  const auto dialog = ShownBox(corv);
  ASSERT_TRUE(dialog) << "no dialog";
  ASSERT_EQ(dialog->text, "Save As") << corvtest::BoxText(corv, *dialog);
  corv.Ask("text " + copy);
  corv.Key(corvtest::kReturn);
  ASSERT_TRUE(corv.WaitForIdle());
  ASSERT_FALSE(ShownBox(corv)) << "the save showed a box";
  const std::string saved = MagickPixels(copy);
  ASSERT_EQ(saved.size(), size_t(kImageWidth) * kImageHeight * 3) << "no copy written";
  EXPECT_EQ(Rgb({uint8_t(saved[0]), uint8_t(saved[1]), uint8_t(saved[2])}), kPink);
  EXPECT_EQ(MagickPixels(file), before);
  corv.Chord(kAlt, 115);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

// The first visible window of the class and text, searched again until the
// program shows it.
std::optional<ListedWindow> ShownWindow(CorvProcess& corv, const std::string& className, const std::string& text) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    if (!corv.WaitForIdle()) return std::nullopt;
    for (const ListedWindow& window : corv.Windows()) {
      if (window.visible && window.className == className && window.text == text) return window;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

void ClickOn(CorvProcess& corv, const ListedWindow& window) {
  corv.Ask("move " + std::to_string((window.left + window.right) / 2) + " " +
           std::to_string((window.top + window.bottom) / 2));
  corv.Ask("button left down");
  corv.Ask("button left up");
}

// The first visible item grid inside the window's rectangle.
std::optional<ListedWindow> GridIn(CorvProcess& corv, const ListedWindow& window) {
  for (const ListedWindow& listed : corv.Windows()) {
    if (listed.visible && listed.className == "Pavix.Tools.Grid" && listed.left >= window.left &&
        listed.right <= window.right && listed.top >= window.top && listed.bottom <= window.bottom) {
      return listed;
    }
  }
  return std::nullopt;
}

// With a list in a panel or the reel holding the focus, Undo (Ctrl+Z of the
// menus) and Redo (Ctrl+Y of the key file) still reach the picture.
TEST(CorvOpenSaveTest, UndoAndRedoByKeysReachThePictureWhileAListHasTheFocus) {
  CorvFolders folders;
  const std::string file = folders.File("two.gif");
  ASSERT_TRUE(MakeImage(file, kImageWidth, kImageHeight, {"#c81e64", "#1e64c8"}));
  // The installed key file, without the sample animation.
  const char* built = std::getenv("CORV_BIN_DIR");
  ASSERT_TRUE(built);
  std::filesystem::copy_file(std::filesystem::path(built) / "Corv.key", folders.Root() / "bin" / "Corv.key",
                             std::filesystem::copy_options::overwrite_existing);
  CorvProcess corv(folders, {file});
  const auto opened = StartedAnimation(corv);
  ASSERT_TRUE(opened) << "no animation window";
  const auto window = CanvasOf(corv, *opened);
  ASSERT_TRUE(window);
  const int shown = CountInWindow(corv, folders, *window, kPink);
  ASSERT_GT(shown, kImageWidth * kImageHeight / 4);
  ChooseFromMenu(corv, 'A', 'D');
  ASSERT_EQ(CountInWindow(corv, folders, *window, kBlue), shown) << "after Delete Frames";
  const auto panel = ShownWindow(corv, "#32770", "Layers");
  ASSERT_TRUE(panel) << "no Layers panel";
  const auto layers = GridIn(corv, *panel);
  const auto reel = GridIn(corv, *opened);
  ASSERT_TRUE(layers && reel);
  for (const ListedWindow& list : {*reel, *layers}) {
    SCOPED_TRACE(list.handle == reel->handle ? "the reel" : "the Layers panel's list");
    // On the list's first item, which is there in both, clear of the layer's switches.
    corv.Ask("move " + std::to_string((list.left + list.right) / 2) + " " + std::to_string(list.top + 12));
    corv.Ask("button left down");
    corv.Ask("button left up");
    // Off the item again, where no tip comes up.
    corv.Ask("move " + std::to_string(kDesktopWidth / 2) + " " + std::to_string(kDesktopHeight / 2));
    ASSERT_TRUE(corv.WaitForIdle());
    corv.Chord(kControl, 'Z');
    ASSERT_TRUE(corv.WaitForIdle());
    EXPECT_EQ(CountInWindow(corv, folders, *window, kPink), shown) << "after Ctrl+Z";
    corv.Chord(kControl, 'Y');
    ASSERT_TRUE(corv.WaitForIdle());
    EXPECT_EQ(CountInWindow(corv, folders, *window, kBlue), shown) << "after Ctrl+Y";
  }
  CloseWithoutSaving(corv);
}

// Save All saves the changed animation in the active window and asks for a
// name for the new picture with the file types of a picture: the typed name
// gets a picture's extension, not that of the animation.
TEST(CorvOpenSaveTest, SaveAllAsksForANewPictureWithThePicturesOwnTypes) {
  constexpr unsigned kF6 = 117;
  CorvFolders folders;
  const std::string file = folders.File("two.gif");
  ASSERT_TRUE(MakeImage(file, kImageWidth, kImageHeight, {"#c81e64", "#1e64c8"}));
  CorvProcess corv(folders, {file});
  ASSERT_TRUE(StartedAnimation(corv));
  ChooseFromMenu(corv, 'F', 'N');
  ASSERT_TRUE(ShownWindow(corv, "#32770", "New Document")) << "no New dialog";
  corv.Key(corvtest::kReturn);
  ASSERT_TRUE(OpenedWindow(corv, "Doc.Bitmap")) << "no new picture";
  // The animation's window becomes the active one again, and a change there
  // gives Save All something to save.
  corv.Chord(kControl, kF6);
  ASSERT_TRUE(corv.WaitForIdle());
  ChooseFromMenu(corv, 'A', 'D');

  ChooseFromMenu(corv, 'F', 'L');
  const auto dialog = ShownBox(corv);
  ASSERT_TRUE(dialog && dialog->text == "Save As") << "Save All did not ask for the new picture";
  const std::string typed = folders.File("made");
  corv.Ask("text " + typed);
  corv.Key(corvtest::kReturn);
  ASSERT_TRUE(corv.WaitForIdle());
  if (const auto box = ShownBox(corv)) FAIL() << "a box after the save: " << box->text << ": " << corvtest::BoxText(corv, *box);
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(typed).parent_path())) {
    if (entry.path().stem() == "made") written.push_back(entry.path().extension().string());
  }
  ASSERT_EQ(written.size(), 1u) << "no file, or more than one, for the new picture";
  EXPECT_NE(written[0], ".gif") << "saved with the active animation's type";
  EXPECT_GT(std::filesystem::file_size(typed + written[0]), 0u);
  EXPECT_EQ(MagickPixels(file).size(), size_t{kImageWidth} * kImageHeight * 3) << "the animation was not saved";
  // Finding the writer's options closed no window.
  for (const std::string className : {"Doc.Animation", "Doc.Bitmap"}) {
    bool open = false;
    for (const ListedWindow& listed : corv.Windows()) open = open || (listed.visible && listed.className == className);
    EXPECT_TRUE(open) << className << " window went with Save All";
  }
  // Both documents are saved: File > Exit closes their windows and ends the program.
  corv.Chord(kAlt, 'F');
  ASSERT_TRUE(corv.WaitForWindow("#32768")) << "the menu did not open";
  ASSERT_TRUE(corv.WaitForIdle());
  corv.Key('X');
  EXPECT_EQ(corv.WaitForExit(), 0);
}

// The Options button of Save As opens the save-options sheet; what it is
// left at is what the saved file is written with.
TEST(CorvOpenSaveTest, SaveAsWritesWithTheOptionsChosenInItsSheet) {
  CorvFolders folders;
  const std::string file = folders.File("pink.jpg");
  const std::string copy = folders.File("copy.jpg");
  ASSERT_TRUE(MakeImage(file, kImageWidth, kImageHeight, {"#c81e64"}));
  CorvProcess corv(folders, {file});
  ASSERT_TRUE(StartedFrame(corv));
  ASSERT_TRUE(OpenedWindow(corv, "Doc.Bitmap"));

  ChooseFromMenu(corv, 'F', 'A');
  const auto options = ShownWindow(corv, "Button", "O&ptions...");
  ASSERT_TRUE(options) << "Save As has no Options button";
  ClickOn(corv, *options);
  const auto progressive = ShownWindow(corv, "Button", "Progressive");
  ASSERT_TRUE(progressive) << "no save-options sheet with the JPEG page";
  ClickOn(corv, *progressive);
  const auto sheet = ShownWindow(corv, "#32770", "Save Options");
  ASSERT_TRUE(sheet);
  std::optional<ListedWindow> ok;
  for (const ListedWindow& window : corv.Windows()) {
    if (window.parent == sheet->handle && window.className == "Button" && window.text == "OK") ok = window;
  }
  ASSERT_TRUE(ok) << "no OK button in the sheet";
  ClickOn(corv, *ok);
  ASSERT_TRUE(corv.WaitForIdle());
  const auto dialog = ShownBox(corv);
  ASSERT_TRUE(dialog && dialog->text == "Save As") << "the Save As dialog did not stay open";
  // The focus is back on the Options button; the name goes into its field.
  for (const ListedWindow& window : corv.Windows()) {
    if (window.parent == dialog->handle && window.className == "Edit" && window.visible) {
      ClickOn(corv, window);
      break;
    }
  }
  corv.Ask("text " + copy);
  corv.Key(corvtest::kReturn);
  ASSERT_TRUE(corv.WaitForIdle());
  if (const auto box = ShownBox(corv)) FAIL() << "the save showed a box: " << box->text << ": " << corvtest::BoxText(corv, *box);
  ASSERT_EQ(MagickPixels(copy).size(), size_t(kImageWidth) * kImageHeight * 3) << "no copy written";
  std::string interlace;
  if (FILE* pipe = popen(("identify -format '%[interlace]' '" + copy + "'").c_str(), "r")) {
    char buffer[64] = {};
    interlace = fgets(buffer, sizeof buffer, pipe) ? buffer : "";
    pclose(pipe);
  }
  EXPECT_EQ(interlace, "JPEG") << "the copy is not progressive";
  corv.Chord(kAlt, 115);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

// Page Setup's margins are the printed page's: with two inches on the left
// and the centring off, the picture starts two inches in (less the quarter
// inch the stand-in printer cannot reach) and fills the width to the right
// margin of an inch.
TEST(CorvOpenSaveTest, PrintingPlacesThePictureInsideTheMarginsOfPageSetup) {
  constexpr int kPrinterDpi = 300;
  constexpr int kUnprintable = 75;
  constexpr int kPrintedWidth = 2400;
  CorvFolders folders;
  const std::string file = folders.File("pink.png");
  ASSERT_TRUE(MakeImage(file, kImageWidth, kImageHeight, {"#c81e64"}));
  CorvProcess corv(folders, {file});
  ASSERT_TRUE(StartedFrame(corv));
  ASSERT_TRUE(OpenedWindow(corv, "Doc.Bitmap"));

  ChooseFromMenu(corv, 'F', 'G');
  ASSERT_TRUE(ShownWindow(corv, "#32770", "Page Setup")) << "no Page Setup dialog";
  corv.Chord(kAlt, 'L');
  ASSERT_TRUE(corv.WaitForIdle());
  for (int n = 0; n < 4; ++n) corv.Key(8);
  corv.Ask("text 2");
  corv.Chord(kAlt, 'C');
  corv.Key(corvtest::kReturn);
  ASSERT_TRUE(corv.WaitForIdle());
  ASSERT_FALSE(ShownBox(corv)) << "Page Setup did not close";

  ChooseFromMenu(corv, 'F', 'P');
  ASSERT_TRUE(ShownWindow(corv, "#32770", "Print")) << "no Print dialog";
  corv.Key(corvtest::kReturn);
  const std::filesystem::path page = folders.Root() / "print" / "pink.png-1.png";
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(page) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(corv.WaitForIdle());
  const std::string pixels = MagickPixels(page.string());
  ASSERT_GT(pixels.size(), size_t{kPrintedWidth} * 3) << "no page printed";
  const size_t rows = pixels.size() / (size_t{kPrintedWidth} * 3);
  int first = -1;
  int last = -1;
  for (size_t y = 0; y < rows && first < 0; ++y) {
    for (int x = 0; x < kPrintedWidth; ++x) {
      const size_t at = (y * kPrintedWidth + size_t(x)) * 3;
      if (Rgb{uint8_t(pixels[at]), uint8_t(pixels[at + 1]), uint8_t(pixels[at + 2])} != kPink) continue;
      if (first < 0) first = x;
      last = x;
    }
  }
  EXPECT_EQ(first, 2 * kPrinterDpi - kUnprintable);
  EXPECT_EQ(last, kPrintedWidth + 2 * kUnprintable - kPrinterDpi - kUnprintable - 1);
  corv.Chord(kAlt, 115);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

// A preference that waits for the next start says so when the sheet closes
// with OK: here the program's own temporary folder switched on.
TEST(CorvOpenSaveTest, APreferenceForTheNextStartSaysSoAfterOk) {
  constexpr unsigned kRight = 39;
  CorvFolders folders;
  CorvProcess corv(folders, {});
  ASSERT_TRUE(StartedFrame(corv));
  ChooseFromMenu(corv, 'O', 'P');
  const auto sheet = ShownWindow(corv, "#32770", "Preferences");
  ASSERT_TRUE(sheet) << "no Preferences sheet";
  std::optional<ListedWindow> tabs;
  for (const ListedWindow& window : corv.Windows()) {
    if (window.parent == sheet->handle && window.className == "SysTabControl32") tabs = window;
  }
  ASSERT_TRUE(tabs);
  // The first tab, General, takes the focus; the next is Performance.
  corv.Ask("move " + std::to_string(tabs->left + 12) + " " + std::to_string(tabs->top + 8));
  corv.Ask("button left down");
  corv.Ask("button left up");
  ASSERT_TRUE(corv.WaitForIdle());
  corv.Key(kRight);
  const auto own = ShownWindow(corv, "Button", "&Override default temporary folder:");
  ASSERT_TRUE(own) << "the Performance page does not show";
  // On the check box itself.
  corv.Ask("move " + std::to_string(own->left + 5) + " " + std::to_string((own->top + own->bottom) / 2));
  corv.Ask("button left down");
  corv.Ask("button left up");
  ASSERT_TRUE(corv.WaitForIdle());
  std::optional<ListedWindow> ok;
  for (const ListedWindow& window : corv.Windows()) {
    if (window.parent == sheet->handle && window.className == "Button" && window.text == "OK") ok = window;
  }
  ASSERT_TRUE(ok);
  ClickOn(corv, *ok);
  const auto box = ShownWindow(corv, "#32770", "Harrowmere Corvane 1.5");
  ASSERT_TRUE(box) << "no notice";
  EXPECT_NE(corvtest::BoxText(corv, *box).find("will not take effect until the next time you run Corvane"),
            std::string::npos)
      << corvtest::BoxText(corv, *box);
  corv.Key(corvtest::kReturn);
  ASSERT_TRUE(corv.WaitForIdle());
  EXPECT_FALSE(ShownBox(corv));
  corv.Chord(kAlt, 115);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

}  // namespace
