// The real program, started on the headless desktop and driven by input only.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/helpers/CorvProcess.h"
#include "app/tests/helpers/CorvStart.h"
#include "app/tests/helpers/MagickFiles.h"
#include "platform/registry.h"
#include "platform/window.h"

namespace {

using corvtest::CorvFolders;
using corvtest::CorvProcess;
using corvtest::ListedWindow;
using corvtest::ShownBox;
using corvtest::StartedFrame;
using corvtest::kFrameClass;
using corvtest::kReturn;

// Compared for equality with the frame's text, so anything the program adds to its caption on a
// fresh start fails the first test.
constexpr const char* kTitle = "Harrowmere Corvane 1.5";
// Both placement helpers open this key below HKEY_CURRENT_USER and use its "WinState" value.
constexpr const char* kDisplayKey = "Software\\Harrowmere\\Corvane\\Frame\\Display";
// Key codes here are Windows virtual-key codes. For a letter the code is its uppercase ASCII
// value, so it has to be 'F': a lowercase 'f' is the code of another key.
constexpr unsigned kAlt = 18;
constexpr unsigned kF4 = 115;
constexpr unsigned kKeyF = 'F';
constexpr unsigned kKeyX = 'X';
// The window class Windows gives to popup menus; waiting for it tells that a menu has opened.
constexpr const char* kMenuClass = "#32768";
// Must match the real desktop: besides the position checks, DesktopPixel uses the width as its row
// length and returns nothing when a shot has another size.
constexpr int kDesktopWidth = 1280;
constexpr int kDesktopHeight = 800;

// Reads the placement with the test's own registry calls, pointed at the program's registry folder
// for the length of the call. If the key does not open, the result stays all zero, so a length of
// 0 means nothing was found. The tests call it after WaitForExit, since the program writes the
// value as it closes.
WINDOWPLACEMENT StoredPlacement(const CorvFolders& folders) {
  setenv("CORV_REGISTRY_DIR", folders.RegistryFolder().c_str(), 1);
  WINDOWPLACEMENT placement{};
  DWORD size = sizeof(placement);
  HKEY key{};
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kDisplayKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    RegQueryValueExA(key, "WinState", nullptr, nullptr, reinterpret_cast<BYTE*>(&placement), &size);
    RegCloseKey(key);
  }
  unsetenv("CORV_REGISTRY_DIR");
  return placement;
}

// Takes bytes and size apart so that a test can store a value of the wrong length. It returns void
// because ASSERT_EQ needs that. Call it before constructing the CorvProcess that is to read the
// value.
void StorePlacement(const CorvFolders& folders, const void* bytes, DWORD size) {
  setenv("CORV_REGISTRY_DIR", folders.RegistryFolder().c_str(), 1);
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kDisplayKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "WinState", 0, REG_BINARY, static_cast<const BYTE*>(bytes), size);
  RegCloseKey(key);
  // Writes the value out while CORV_REGISTRY_DIR still names this folder; the program is another
  // process and can only find what has left this one.
  RegFlushKey(HKEY_CURRENT_USER);
  unsetenv("CORV_REGISTRY_DIR");
}

// A placement as the program would store it for a frame that is neither maximised nor minimised.
// The length field has to hold the structure's size, and (-1, -1) is the usual mark for a
// minimised or maximised position that was not set.
WINDOWPLACEMENT NormalAt(RECT rect) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  placement.showCmd = SW_SHOWNORMAL;
  placement.ptMinPosition = POINT{-1, -1};
  placement.ptMaxPosition = POINT{-1, -1};
  placement.rcNormalPosition = rect;
  return placement;
}

// Only sends the keys. Callers follow it with WaitForExit, which gives the exit code and makes
// sure the placement is stored before it is read.
void CloseWithAltF4(CorvProcess& corv) { corv.Chord(kAlt, kF4); }

TEST(CorvStartTest, AFreshStartShowsTheFrameMaximisedAndTheCloseEndsWithZero) {
  CorvFolders folders;
  CorvProcess corv(folders, {});
  const auto frame = StartedFrame(corv);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->text, kTitle);
  // Limits rather than exact edges, because the borders of a maximised window may reach past the
  // desktop: a frame from -4 to 1284 passes as well as one from 0 to 1280.
  EXPECT_LE(frame->left, 0);
  EXPECT_LE(frame->top, 0);
  EXPECT_GE(frame->right, kDesktopWidth);
  EXPECT_GE(frame->bottom, kDesktopHeight);
  bool workspace = false;
  for (const ListedWindow& window : corv.Windows()) {
    // Only a direct child of the frame counts; the flag stays set once one window matches.
    workspace = workspace || (window.parent == frame->handle && window.className == "MDIClient" && window.visible);
  }
  EXPECT_TRUE(workspace);

  CloseWithAltF4(corv);
  EXPECT_EQ(corv.WaitForExit(), 0);
  const WINDOWPLACEMENT stored = StoredPlacement(folders);
  // Also shows that a value was stored at all, as StoredPlacement gives 0 here when the key is
  // missing.
  EXPECT_EQ(stored.length, sizeof(WINDOWPLACEMENT));
  EXPECT_EQ(stored.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
}

TEST(CorvStartTest, FileExitChosenByItsMnemonicsEndsWithZero) {
  CorvFolders folders;
  CorvProcess corv(folders, {});
  ASSERT_TRUE(StartedFrame(corv));
  corv.Chord(kAlt, kKeyF);
  // The X must not be sent before the menu is up, or it would go to the frame instead of choosing
  // the item.
  ASSERT_TRUE(corv.WaitForWindow(kMenuClass)) << "the File menu did not open";
  ASSERT_TRUE(corv.WaitForIdle());
  corv.Key(kKeyX);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

TEST(CorvStartTest, TheNextStartRestoresTheStoredPlacement) {
  struct Case {
    RECT stored;
    RECT shown;
  };
  // In the second case a 400 by 300 frame keeps its size and moves to the bottom right corner:
  // 1280 - 400 = 880 and 800 - 300 = 500, so it is expected at (880, 500, 1280, 800).
  const Case cases[] = {
      {{100, 80, 900, 600}, {100, 80, 900, 600}},
      // Off the desktop: moved back onto it.
      {{2000, 1500, 2400, 1800}, {kDesktopWidth - 400, kDesktopHeight - 300, kDesktopWidth, kDesktopHeight}},
  };
  for (const Case& c : cases) {
    // New folders for each case, so that the placement stored when the first case closes does not
    // reach the second. They are declared before the process and so outlive it.
    CorvFolders folders;
    const WINDOWPLACEMENT placement = NormalAt(c.stored);
    StorePlacement(folders, &placement, sizeof(placement));
    CorvProcess corv(folders, {});
    const auto frame = StartedFrame(corv);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->left, c.shown.left);
    EXPECT_EQ(frame->top, c.shown.top);
    EXPECT_EQ(frame->right, c.shown.right);
    // The bottom is an upper limit only: in the first case a frame that ends above 600 passes too.
    EXPECT_LE(frame->bottom, c.shown.bottom);
    CloseWithAltF4(corv);
    EXPECT_EQ(corv.WaitForExit(), 0);
    // For the second case this shows that the corrected place is written back: 880 has replaced
    // the 2000 stored before the start.
    EXPECT_EQ(StoredPlacement(folders).rcNormalPosition.left, c.shown.left) << "stored again after a normal close";
  }
}

TEST(CorvStartTest, APlacementOfAnotherLengthOpensTheFrameMaximised) {
  CorvFolders folders;
  const WINDOWPLACEMENT placement = NormalAt(RECT{100, 80, 900, 600});
  // Only the size of the stored value is wrong; the length field inside still holds the full size
  // and the rectangle is usable. Had the program used it, the right edge would be at 900, and the
  // check against 1280 below would fail.
  StorePlacement(folders, &placement, sizeof(placement) - 4);
  CorvProcess corv(folders, {});
  const auto frame = StartedFrame(corv);
  ASSERT_TRUE(frame);
  EXPECT_GE(frame->right, kDesktopWidth);
  CloseWithAltF4(corv);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

TEST(CorvStartTest, ASecondStartHandsOverAndEndsWithZeroWhileTheFirstRuns) {
  CorvFolders folders;
  CorvProcess first(folders, {}, 1);
  // A wait of zero seconds only polls. If the first process has already ended, the message carries
  // its exit code; otherwise it shows -1.
  ASSERT_TRUE(StartedFrame(first)) << "exit code " << first.WaitForExit(std::chrono::seconds(0)).value_or(-1);
  ASSERT_TRUE(corvtest::MakeImage(folders.File("third.png"), 8, 8, {"#1e64c8"}));
  CorvProcess second(folders, {folders.File("third.png")}, 2);
  // The result is an optional, and an empty one never equals 0, so a second start that keeps
  // running fails here too.
  EXPECT_EQ(second.WaitForExit(), 0);
  // The window is looked for in the first process, which shows that the file was opened there and
  // not by the second start.
  EXPECT_TRUE(first.WaitForWindow("Doc.Bitmap", "third.png")) << "the handed-over file did not open";
  // A start without a file has nothing to open, yet must also end with zero and leave the first
  // running.
  CorvProcess empty(folders, {}, 3);
  EXPECT_EQ(empty.WaitForExit(), 0);
  // Empty means still running. An exit code of 0 would be a filled optional and fail this check.
  EXPECT_FALSE(first.WaitForExit(std::chrono::seconds(0)));
  CloseWithAltF4(first);
  EXPECT_EQ(first.WaitForExit(), 0);
}

// A handed-over file whose open raises a box: the second start ends at
// once, and the box comes up in the first afterwards and takes its key.
TEST(CorvStartTest, ASecondStartEndsAtOnceWhenTheHandedFileBringsABox) {
  CorvFolders folders;
  CorvProcess first(folders, {}, 1);
  ASSERT_TRUE(StartedFrame(first)) << "exit code " << first.WaitForExit(std::chrono::seconds(0)).value_or(-1);
  // The file is never created, so opening it has to fail in the first instance.
  const std::string missing = folders.File("missing.png");
  // Taken before the second process is constructed, so the limit of 15 seconds covers its launch
  // as well as its wait.
  const auto started = std::chrono::steady_clock::now();
  CorvProcess second(folders, {missing}, 2);
  EXPECT_EQ(second.WaitForExit(std::chrono::seconds(15)), 0) << "the second start did not end";
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
  std::optional<ListedWindow> box;
  // The box comes up after the second start has ended, so a single look could be too early. The
  // loop looks up to 200 times, letting the first process settle before each look.
  for (int tries = 0; tries < 200 && !box; ++tries) {
    first.WaitForIdle();
    box = ShownBox(first);
  }
  ASSERT_TRUE(box) << "the first instance showed no box for the missing file";
  EXPECT_NE(corvtest::BoxText(first, *box).find(missing), std::string::npos);
  // This picture goes to the test's working directory, not to the test's folders like the other
  // shots. The expected reply includes its newline.
  ASSERT_EQ(first.Ask("shot " + (std::filesystem::current_path() / "handed-over-box.png").string()), "ok\n");
  first.Key(kReturn);
  ASSERT_TRUE(first.WaitForIdle());
  EXPECT_FALSE(ShownBox(first)) << "the box took no key";
  // The first goes on taking hand-overs.
  ASSERT_TRUE(corvtest::MakeImage(folders.File("after.png"), 8, 8, {"#1e64c8"}));
  // Sent once the box is gone, to show that the failed open has not stopped the first instance
  // from accepting files.
  CorvProcess third(folders, {folders.File("after.png")}, 3);
  EXPECT_EQ(third.WaitForExit(std::chrono::seconds(15)), 0);
  EXPECT_TRUE(first.WaitForWindow("Doc.Bitmap", "after.png"));
  CloseWithAltF4(first);
  EXPECT_EQ(first.WaitForExit(), 0);
}

TEST(CorvStartTest, AStartWithoutAnyPlugInShowsItsBoxAndFails) {
  CorvFolders folders;
  // Has to happen before the process starts, so that the program finds the library gone when it
  // loads its plug-ins.
  std::filesystem::remove(folders.Root() / "bin" / "libCorvMain.so");
  CorvProcess corv(folders, {});
  std::optional<int> exitCode;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // The number of boxes is not assumed: each round polls for the exit and, while the program runs,
  // answers whatever box is up with Return. It stops at the exit or after 120 seconds.
  while (!exitCode && std::chrono::steady_clock::now() < until) {
    exitCode = corv.WaitForExit(std::chrono::seconds(0));
    // The exit code is tested first, so an ended process is neither waited for nor sent a key.
    if (!exitCode && corv.WaitForIdle() && ShownBox(corv)) corv.Key(kReturn);
  }
  // Past the deadline the program gets one last wait of the default length before the test fails.
  if (!exitCode) exitCode = corv.WaitForExit();
  ASSERT_TRUE(exitCode);
  EXPECT_NE(*exitCode, 0);
}

TEST(CorvStartTest, AFreshStartShowsPagesAndStandardInTheTopRowAndTheStatusBarAlongTheBottom) {
  CorvFolders folders;
  CorvProcess corv(folders, {});
  const auto frame = StartedFrame(corv);
  ASSERT_TRUE(frame);
  ASSERT_TRUE(corv.WaitForIdle());
  // Dock windows are dialogs titled by their bar.
  std::map<std::string, ListedWindow> bars;
  for (const ListedWindow& window : corv.Windows()) {
    // Keyed by title; of two dialogs with the same title the later one listed is kept.
    if (window.className == "#32770") bars[window.text] = window;
  }
  for (const char* shown : {"Pages", "Standard", "Status Bar"}) {
    // The count comes first because operator[] would add an empty entry for a missing title.
    EXPECT_TRUE(bars.count(shown) && bars[shown].visible) << shown;
  }
  for (const char* hidden : {"Grid and Rulers", "Animation", "Zoom"}) {
    // Hidden bars must still exist as windows; a bar that was never created fails here.
    EXPECT_TRUE(bars.count(hidden) && !bars[hidden].visible) << hidden;
  }
  EXPECT_EQ(bars["Pages"].top, bars["Standard"].top);
  // Either order is accepted, as long as the two bars do not overlap.
  EXPECT_TRUE(bars["Pages"].right <= bars["Standard"].left || bars["Standard"].right <= bars["Pages"].left);
  // The bar must start below 740 and, with the next check, be wider than 640, half the desktop.
  EXPECT_GT(bars["Status Bar"].top, kDesktopHeight - 60);
  EXPECT_GT(bars["Status Bar"].right - bars["Status Bar"].left, kDesktopWidth / 2);
  CloseWithAltF4(corv);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

// The tool panels on a first start: Layers docked at the right edge, Brush
// floating at (440, 100) with Tool as its second page.
TEST(CorvStartTest, AFreshStartDocksLayersRightAndFloatsBrush) {
  CorvFolders folders;
  CorvProcess corv(folders, {});
  const auto frame = StartedFrame(corv);
  ASSERT_TRUE(frame);
  ASSERT_TRUE(corv.WaitForIdle());
  const std::string shot = folders.File("first-start.png");
  EXPECT_EQ(corv.Ask("shot " + shot), "ok\n");
  std::map<std::string, ListedWindow> panels;
  std::map<uint32_t, ListedWindow> byHandle;
  for (const ListedWindow& window : corv.Windows()) {
    // Holds every window, not just dialogs, because the climb to the holder below goes through
    // parents of any class.
    byHandle[window.handle] = window;
    // Several dialogs can share a title. A hidden one is taken only while the title has no entry,
    // and a visible one replaces whatever is there.
    if (window.className == "#32770" && (!panels.count(window.text) || window.visible)) panels[window.text] = window;
  }
  ASSERT_TRUE(panels.count("Layers") && panels["Layers"].visible);
  EXPECT_GT(panels["Layers"].left, kDesktopWidth / 2);
  EXPECT_GE(panels["Layers"].right, kDesktopWidth - 20);
  // Brush and Tool share a floating holder, a top-level window of its own.
  ASSERT_TRUE(panels.count("Brush") && panels.count("Tool"));
  EXPECT_EQ(panels["Brush"].parent, panels["Tool"].parent);
  // Climbs from the Brush page through its parents until one has no parent or its parent is not
  // listed. That outermost window is the floating holder whose position is checked.
  ListedWindow holder = panels["Brush"];
  while (holder.parent != 0 && byHandle.count(holder.parent)) holder = byHandle[holder.parent];
  EXPECT_EQ(holder.className, "#32770");
  EXPECT_TRUE(holder.visible);
  EXPECT_EQ(holder.left, 440);
  EXPECT_EQ(holder.top, 100);
  for (const char* hidden : {"Color Editor", "Outline", "Fill"}) {
    // Unlike the hidden bars in the test before, these panels may also be missing altogether.
    EXPECT_FALSE(panels.count(hidden) && panels[hidden].visible) << hidden << " waits for a placement of its own";
  }
  CloseWithAltF4(corv);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

}  // namespace

namespace {

// The windows below a top-level or child window, at any depth.
std::vector<ListedWindow> Below(const std::vector<ListedWindow>& windows, uint32_t ancestor) {
  // Works level by level: each window found is added to the parents still to be searched. For a
  // window A with child B, whose child is C, the result is B, C; A itself is left out. The loop
  // uses an index because the vector grows, and may move, while it is walked.
  std::vector<ListedWindow> found;
  std::vector<uint32_t> parents = {ancestor};
  for (size_t n = 0; n < parents.size(); ++n) {
    for (const ListedWindow& window : windows) {
      if (window.parent == parents[n]) {
        found.push_back(window);
        parents.push_back(window.handle);
      }
    }
  }
  return found;
}

// The first choices of the Tool and Brush panels reach the frame as commands;
// the plug-ins chosen put their settings pages into the panels. The other
// panels hold their lists and pickers.
TEST(CorvStartTest, AFreshStartShowsTheChosenToolAndBrushPagesInTheirPanels) {
  CorvFolders folders;
  CorvProcess corv(folders, {});
  ASSERT_TRUE(StartedFrame(corv));
  ASSERT_TRUE(corv.WaitForIdle());
  // One listing serves all rows, so the panel handles and the parent links searched by Below
  // belong together.
  const std::vector<ListedWindow> windows = corv.Windows();
  struct Shown {
    const char* panel;
    const char* className;  // null: any
    const char* text;       // null: any
  } shown[] = {{"Tool", nullptr, "No settings to configure"},
               {"Brush", nullptr, "Width:"},
               {"Layers", "Pavix.Tools.Grid", nullptr},
               {"Swatches", "Pavix.Tools.Grid", nullptr},
               {"Color Chooser", "Pavix.Tools.ColorCylinder", nullptr}};
  for (const Shown& s : shown) {
    const auto panel = std::find_if(windows.begin(), windows.end(), [&](const ListedWindow& window) {
      return window.className == "#32770" && window.text == s.panel;
    });
    // Has to stop the test here, as the panel is dereferenced next.
    ASSERT_NE(panel, windows.end()) << s.panel;
    const std::vector<ListedWindow> inside = Below(windows, panel->handle);
    const auto found = std::find_if(inside.begin(), inside.end(), [&](const ListedWindow& w) {
      return (!s.className || w.className == s.className) && (!s.text || w.text == s.text);
    });
    ASSERT_NE(found, inside.end()) << s.panel << " lacks what it shows";
    // A page fills its place in the panel and no more, so its text is not cut off.
    if (s.text) {
      EXPECT_LE(found->right, panel->right) << s.panel;
    }
  }
  CloseWithAltF4(corv);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

}  // namespace

namespace {

using Rgb = std::array<uint8_t, 3>;

// The desktop's pixel at the point, from a fresh shot.
std::optional<Rgb> DesktopPixel(CorvProcess& corv, const CorvFolders& folders, int x, int y) {
  // Each call overwrites the same file, so a pixel has to be read before the next shot is taken.
  const std::string shot = folders.File("colors.png");
  if (corv.Ask("shot " + shot) != "ok\n") return std::nullopt;
  const std::string pixels = corvtest::MagickPixels(shot);
  // Three bytes a pixel, row after row from the top: the point (600, 10) is at (10 * 1280 + 600) *
  // 3 = 40200. The point must lie on the desktop.
  const size_t at = (size_t(y) * kDesktopWidth + x) * 3;
  // Checked before any byte is read: a full shot has 1280 * 800 * 3 = 3072000 bytes, and a shorter
  // or empty result would be indexed past its end.
  if (pixels.size() != size_t{kDesktopWidth} * kDesktopHeight * 3) return std::nullopt;
  // The casts keep values above 127 positive where char is signed.
  return Rgb{uint8_t(pixels[at]), uint8_t(pixels[at + 1]), uint8_t(pixels[at + 2])};
}

int CentreX(const ListedWindow& window) { return (window.left + window.right) / 2; }
int CentreY(const ListedWindow& window) { return (window.top + window.bottom) / 2; }

// The Current Colors bar docks along the bottom with its three wells; a
// colour picked in the Color Chooser shows in the outline well.
TEST(CorvStartTest, AFreshStartDocksTheCurrentColorsBarWhoseOutlineWellFollowsAPickedColour) {
  CorvFolders folders;
  CorvProcess corv(folders, {});
  ASSERT_TRUE(StartedFrame(corv));
  ASSERT_TRUE(corv.WaitForIdle());
  std::vector<ListedWindow> windows = corv.Windows();
  const auto bar = std::find_if(windows.begin(), windows.end(), [](const ListedWindow& window) {
    return window.className == "#32770" && window.text == "Current Colors";
  });
  ASSERT_NE(bar, windows.end());
  EXPECT_TRUE(bar->visible);
  EXPECT_GT(bar->top, kDesktopHeight * 3 / 4);
  std::vector<ListedWindow> wells;
  for (const ListedWindow& window : windows) {
    if (window.parent == bar->handle && window.className == "Pavix.Tools.Swatch" && window.visible) {
      wells.push_back(window);
    }
  }
  ASSERT_EQ(wells.size(), 3u);
  // The listing order says nothing about the place on screen, so the wells are sorted from left to
  // right; index 0 is then the outline well and index 2 the background well.
  std::sort(wells.begin(), wells.end(), [](const ListedWindow& a, const ListedWindow& b) { return a.left < b.left; });
  // No picture is open: the background well is greyed.
  EXPECT_TRUE(wells[0].enabled && wells[1].enabled);
  EXPECT_FALSE(wells[2].enabled);

  const auto cylinder = std::find_if(windows.begin(), windows.end(), [](const ListedWindow& window) {
    return window.className == "Pavix.Tools.ColorCylinder" && window.visible;
  });
  ASSERT_NE(cylinder, windows.end());
  // Halfway between the centre and the right edge: for a cylinder from 100 to 200 that is 150 + 25
  // = 175.
  const int x = CentreX(*cylinder) + (cylinder->right - cylinder->left) / 4;
  const int y = CentreY(*cylinder);
  // Both pixels are read before the click, since the click is meant to change the well.
  const std::optional<Rgb> picked = DesktopPixel(corv, folders, x, y);
  const std::optional<Rgb> before = DesktopPixel(corv, folders, CentreX(wells[0]), CentreY(wells[0]));
  ASSERT_TRUE(picked && before);
  ASSERT_NE(*picked, *before) << "the test needs a colour the well does not show yet";
  corv.Click(x, y);
  ASSERT_TRUE(corv.WaitForIdle());
  const std::optional<Rgb> after = DesktopPixel(corv, folders, CentreX(wells[0]), CentreY(wells[0]));
  ASSERT_TRUE(after);
  // The cylinder picks from its model, which its drawn pixel only approximates.
  for (size_t channel = 0; channel < 3; ++channel) {
    // A picked channel of 200 accepts 188 to 212 in the well.
    EXPECT_NEAR((*after)[channel], (*picked)[channel], 12) << channel;
  }
  CloseWithAltF4(corv);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

}  // namespace

namespace {

// The chosen tool's button shows pressed: the flat button's sunken edge
// along its left side.
constexpr int kToolButtonHeight = 23;
constexpr Rgb kButtonShadow{128, 128, 128};

// Samples the toolbar's leftmost pixel column at half the button's height; for button 1 that is 23
// + 11 = 34 below the top. This relies on buttons stacked in one column. A shot that fails gives
// an empty optional, which compares unequal and so reads as not pressed.
bool ShowsPressed(CorvProcess& corv, const CorvFolders& folders, const ListedWindow& toolbar, int button) {
  return DesktopPixel(corv, folders, toolbar.left, toolbar.top + button * kToolButtonHeight + kToolButtonHeight / 2) ==
         kButtonShadow;
}

// A fresh start shows the Draw tools and Selection tools bars along the
// left edge with the chosen tool pressed; choosing another tool on either
// bar presses it and releases the one before.
TEST(CorvStartTest, TheToolBarsShowTheChosenToolPressed) {
  CorvFolders folders;
  CorvProcess corv(folders, {});
  ASSERT_TRUE(StartedFrame(corv));
  ASSERT_TRUE(corv.WaitForIdle());
  std::map<std::string, ListedWindow> bars;
  std::map<uint32_t, ListedWindow> controls;
  for (const ListedWindow& window : corv.Windows()) {
    if (window.className == "#32770" && window.visible) bars[window.text] = window;
    // Keyed by the parent's handle, so that the handle of a bar's dialog leads to the toolbar
    // inside it.
    if (window.className == "ToolbarWindow32") controls[window.parent] = window;
  }
  ASSERT_TRUE(bars.count("Draw tools") && bars.count("Selection tools"));
  EXPECT_LT(bars["Draw tools"].right, kDesktopWidth / 4);
  EXPECT_LT(bars["Selection tools"].right, kDesktopWidth / 4);
  ASSERT_TRUE(controls.count(bars["Draw tools"].handle) && controls.count(bars["Selection tools"].handle));
  // These positions are from the first listing and serve all later clicks and samples, so the bars
  // must stay where they are during the test.
  const ListedWindow draw = controls[bars["Draw tools"].handle];
  const ListedWindow selection = controls[bars["Selection tools"].handle];
  EXPECT_TRUE(ShowsPressed(corv, folders, draw, 0));
  EXPECT_FALSE(ShowsPressed(corv, folders, draw, 1));
  EXPECT_FALSE(ShowsPressed(corv, folders, selection, 0));
  // Clicks a button at the same height ShowsPressed samples, then reports whether the program
  // became idle; callers assert that before they read pixels.
  const auto choose = [&](const ListedWindow& toolbar, int button) {
    corv.Click(toolbar.left + 12, toolbar.top + button * kToolButtonHeight + kToolButtonHeight / 2);
    // Away from the bars, which light the button under the pointer.
    corv.Ask("move 600 600");
    return corv.WaitForIdle();
  };
  ASSERT_TRUE(choose(draw, 1));
  EXPECT_FALSE(ShowsPressed(corv, folders, draw, 0));
  EXPECT_TRUE(ShowsPressed(corv, folders, draw, 1));
  // The choice is shared by both bars: choosing on Selection tools must release the button pressed
  // on Draw tools.
  ASSERT_TRUE(choose(selection, 0));
  EXPECT_FALSE(ShowsPressed(corv, folders, draw, 1));
  EXPECT_TRUE(ShowsPressed(corv, folders, selection, 0));
  CloseWithAltF4(corv);
  EXPECT_EQ(corv.WaitForExit(), 0);
}

}  // namespace
