// What the tools ask of the program's frame, through a new user's clicks:
// the eyedropper picks into the current colour and shows what it read, the
// zoom tool zooms about the click, both open their menus on the right
// button, the line tool tells its length and angle while it is dragged, the
// Tool panel names its tools and the tool buttons name their keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/StatusPanes.h"
#include "app/tests/helpers/UserSession.h"
#include "platform/gdi.h"

namespace {

using corvtest::DesktopPicture;
using corvtest::ListedWindow;
using corvtest::PicturePixels;
using corvtest::Rgb;
using corvtest::ScreenRect;
using corvtest::StatusPanes;
using corvtest::UserSession;

constexpr int kWidth = corvtest::kFieldsWidth;
constexpr int kHeight = corvtest::kFieldsHeight;
constexpr int kEdge = corvtest::kFieldsEdge;

// Positions of the tools on the Draw tools bar, one 23-pixel button below
// the other, in the order the plug-in server registers them.
constexpr int kLineButton = 1;
constexpr int kRectangleButton = 2;
constexpr int kEyedropperButton = 8;
constexpr int kZoomButton = 9;
constexpr int kButtonSide = 23;

void ChooseTool(UserSession& user, int button) {
  const auto bar = user.Panel("Draw tools");
  ASSERT_TRUE(bar);
  const auto buttons = user.Inside(*bar, "ToolbarWindow32");
  ASSERT_TRUE(buttons);
  user.Click((buttons->left + buttons->right) / 2, buttons->top + kButtonSide * button + kButtonSide / 2);
}

// The outline, fill and background wells of the Current Colors bar, left to right.
std::vector<ListedWindow> ColourWells(UserSession& user) {
  std::vector<ListedWindow> wells;
  if (const auto bar = user.Panel("Current Colors")) {
    for (const ListedWindow& part : user.ChildrenOf(*bar)) {
      if (part.className == "Pavix.Tools.Swatch") wells.push_back(part);
    }
  }
  std::sort(wells.begin(), wells.end(), [](const ListedWindow& a, const ListedWindow& b) { return a.left < b.left; });
  return wells;
}

Rgb CentreOf(const DesktopPicture& desktop, const ListedWindow& window) {
  return desktop.At((window.left + window.right) / 2, (window.top + window.bottom) / 2);
}

// The tool pane: the widest of the information panes.
ScreenRect ToolPane(UserSession& user, const DesktopPicture& desktop) {
  const std::vector<ScreenRect> panes = StatusPanes(user, desktop);
  ScreenRect widest;
  for (const ScreenRect& pane : panes) {
    if (pane.Width() > widest.Width()) widest = pane;
  }
  return widest;
}

std::string ZoomField(UserSession& user, const ListedWindow& window) {
  const auto field = user.Inside(window, "Edit");
  return field ? field->text : std::string();
}

// The message area: the status bar left of its panes.
ScreenRect MessageArea(UserSession& user, const DesktopPicture& desktop) {
  const std::vector<ScreenRect> panes = StatusPanes(user, desktop);
  if (panes.empty()) return {};
  return {0, panes.front().top, panes.front().left - 4, panes.front().bottom};
}

// A tool's own text in the pane starts with the plug-in icon; the canvas's
// texts come without one. The texts are black on the face colour, the icon
// is neither.
bool ShowsPluginIcon(const DesktopPicture& desktop, const ScreenRect& pane) {
  constexpr Rgb kFace{192, 192, 192}, kText{0, 0, 0};
  for (int y = pane.top; y < pane.bottom; ++y) {
    for (int x = pane.left + 2; x < pane.left + 18; ++x) {
      if (desktop.At(x, y) != kFace && desktop.At(x, y) != kText) return true;
    }
  }
  return false;
}

// The black pixels of a text, as offsets from its first row and column.
using TextMarks = std::vector<std::pair<int, int>>;

TextMarks FromCorner(TextMarks marks) {
  if (marks.empty()) return marks;
  int left = marks.front().first, top = marks.front().second;
  for (const auto& [x, y] : marks) left = std::min(left, x), top = std::min(top, y);
  for (auto& [x, y] : marks) x -= left, y -= top;
  std::sort(marks.begin(), marks.end());
  return marks;
}

// What the pane's text shows, right of the plug-in icon.
TextMarks PaneTextMarks(const DesktopPicture& desktop, const ScreenRect& pane) {
  constexpr int kPastIcon = 19;
  TextMarks marks;
  for (int y = pane.top; y < pane.bottom; ++y) {
    for (int x = pane.left + kPastIcon; x < pane.right; ++x) {
      if (desktop.At(x, y) == Rgb{0, 0, 0}) marks.emplace_back(x, y);
    }
  }
  return FromCorner(std::move(marks));
}

// The text as the status bar's font draws it.
TextMarks DrawnTextMarks(const std::string& text) {
  constexpr int kWide = 600, kHigh = 40;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kWide;
  info.bmiHeader.biHeight = -kHigh;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const HDC dc = CreateCompatibleDC(HDC());
  const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  TextMarks marks;
  if (!bitmap || !bits) return marks;
  const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  PatBlt(dc, 0, 0, kWide, kHigh, WHITENESS);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOutA(dc, 4, 4, text.c_str(), static_cast<int>(text.size()));
  const auto* pixels = static_cast<const uint32_t*>(bits);
  for (int y = 0; y < kHigh; ++y) {
    for (int x = 0; x < kWide; ++x) {
      if ((pixels[y * kWide + x] & 0xFFFFFF) == 0) marks.emplace_back(x, y);
    }
  }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return FromCorner(std::move(marks));
}

// The button held down at the point until the tool's text shows in the pane.
DesktopPicture PressUntilToolPane(UserSession& user, int x, int y, const ScreenRect& pane, const std::string& step) {
  user.MoveTo(x, y);
  user.Corv().Ask("button left down");
  DesktopPicture shown;
  user.WaitUntil([&] { return ShowsPluginIcon(shown = user.Shot(step), pane); });
  return shown;
}

void Release(UserSession& user) {
  user.Corv().Ask("button left up");
  user.Idle();
}

void RightClick(UserSession& user, int x, int y) {
  user.MoveTo(x, y);
  user.Corv().Ask("button right down");
  user.Corv().Ask("button right up");
  user.Idle();
}

void Exit(UserSession& user) {
  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

TEST(ToolHostScenarioTest, TheEyedropperPicksAndTheZoomToolZoomsAboutTheClickBothWithTheirMenus) {
  UserSession user("tool-host-pick-zoom");
  const auto window = corvtest::StartWithFieldsPicture(user, user.File("fields.png"), "fields.png");
  ASSERT_TRUE(window);
  const auto shown = user.PictureIn(*window, kWidth, kHeight);
  ASSERT_TRUE(shown);
  const std::vector<ListedWindow> wells = ColourWells(user);
  ASSERT_EQ(wells.size(), 3u) << "outline, fill and background wells";

  // While the button is held on the right field the tool pane reads out
  // its pixel; the release makes its colour the current (outline) colour.
  ChooseTool(user, kEyedropperButton);
  const DesktopPicture before = user.Shot("eyedropper-chosen");
  const ScreenRect pane = ToolPane(user, before);
  ASSERT_GT(pane.Width(), 100) << "no tool pane in the status bar";
  EXPECT_FALSE(ShowsPluginIcon(before, pane));
  const DesktopPicture readRight = PressUntilToolPane(user, shown->left + 70, shown->top + 30, pane, "right-field-read");
  EXPECT_TRUE(ShowsPluginIcon(readRight, pane)) << "the pane shows no read-out";
  Release(user);
  EXPECT_EQ(CentreOf(user.Shot("right-field-picked"), wells[0]), corvtest::kRightField);
  // The read-out follows the pixel.
  const DesktopPicture readLeft = PressUntilToolPane(user, shown->left + 10, shown->top + 10, pane, "left-field-read");
  EXPECT_NE(PicturePixels(readLeft, pane), PicturePixels(readRight, pane));
  Release(user);
  EXPECT_EQ(CentreOf(user.Shot("left-field-picked"), wells[0]), corvtest::kLeftField);
  // The tool's hint reaches the message area once the opening's report has had its time.
  const ScreenRect message = MessageArea(user, before);
  EXPECT_NE(user.WaitForChange(message, PicturePixels(before, message), "eyedropper-hint"),
            PicturePixels(before, message));

  // The right button opens the eyedropper's menu; its Replace Current
  // Color takes the colour under the pointer.
  RightClick(user, shown->left + 80, shown->top + 50);
  ASSERT_TRUE(user.Corv().WaitForWindow(corvtest::kPopupMenuClass)) << "no eyedropper menu";
  user.Shot("eyedropper-menu");
  user.Key('C');
  EXPECT_FALSE(user.MenuOpen());
  EXPECT_EQ(CentreOf(user.Shot("current-replaced"), wells[0]), corvtest::kRightField);
  // Its Replace Fill Color puts the colour into the fill well beside the
  // current outline, which keeps its own.
  RightClick(user, shown->left + 10, shown->top + 10);
  ASSERT_TRUE(user.Corv().WaitForWindow(corvtest::kPopupMenuClass)) << "no eyedropper menu";
  user.Key('F');
  EXPECT_FALSE(user.MenuOpen());
  const DesktopPicture fillReplaced = user.Shot("fill-replaced");
  EXPECT_EQ(CentreOf(fillReplaced, wells[1]), corvtest::kLeftField) << "the fill well shows its old colour";
  EXPECT_EQ(CentreOf(fillReplaced, wells[0]), corvtest::kRightField);

  // The zoom tool clicked four pixels left of the edge doubles the zoom and
  // keeps the pixel under the pointer: the edge shows eight pixels to the
  // right now, where it showed four before.
  ChooseTool(user, kZoomButton);
  EXPECT_EQ(ZoomField(user, *window), "100.0");
  const int clickX = shown->left + kEdge - 4, clickY = shown->top + 30;
  EXPECT_EQ(user.Shot("zoom-chosen").At(clickX + 6, clickY), corvtest::kRightField);
  user.Click(clickX, clickY);
  EXPECT_TRUE(user.WaitUntil([&] { return ZoomField(user, *window) == "200.0"; })) << ZoomField(user, *window);
  const DesktopPicture zoomed = user.Shot("zoomed-in");
  EXPECT_EQ(zoomed.At(clickX, clickY), corvtest::kLeftField);
  EXPECT_EQ(zoomed.At(clickX + 6, clickY), corvtest::kLeftField) << "the zoom did not keep the clicked pixel";
  EXPECT_EQ(zoomed.At(clickX + 10, clickY), corvtest::kRightField);

  // Its menu's Zoom Out goes back.
  RightClick(user, clickX, clickY);
  ASSERT_TRUE(user.Corv().WaitForWindow(corvtest::kPopupMenuClass)) << "no zoom menu";
  user.Shot("zoom-menu");
  user.Key('O');
  EXPECT_TRUE(user.WaitUntil([&] { return ZoomField(user, *window) == "100.0"; })) << ZoomField(user, *window);
  user.Shot("zoomed-out");
  Exit(user);
}

TEST(ToolHostScenarioTest, ALineDragShowsItsLengthAndAngleAndTheToolPanelNamesTheTools) {
  UserSession user("tool-host-line");
  const auto window = corvtest::StartWithFieldsPicture(user, user.File("fields.png"), "fields.png");
  ASSERT_TRUE(window);
  const auto shown = user.PictureIn(*window, kWidth, kHeight);
  ASSERT_TRUE(shown);

  ChooseTool(user, kLineButton);
  user.MoveTo(shown->left + 5, shown->top + 5);
  const DesktopPicture before = user.Shot("line-chosen");
  const ScreenRect pane = ToolPane(user, before);
  ASSERT_GT(pane.Width(), 100) << "no tool pane in the status bar";
  // While the line is dragged the pane tells its ends in the picture's
  // pixels counted from the top, its angle and its size, and follows the
  // pointer.
  const auto dragTo = [&](int fromX, int fromY, int toX, int toY, const std::string& step, const std::string& told) {
    PressUntilToolPane(user, shown->left + fromX, shown->top + fromY, pane, step + "-pressed");
    for (int n = 1; n <= 8; ++n) user.MoveTo(shown->left + fromX + (toX - fromX) * n / 8, shown->top + fromY + (toY - fromY) * n / 8);
    const TextMarks expected = DrawnTextMarks(told);
    DesktopPicture dragged;
    const bool shows = user.WaitUntil([&] { return PaneTextMarks(dragged = user.Shot(step), pane) == expected; });
    Release(user);
    return shows;
  };
  EXPECT_FALSE(DrawnTextMarks("(8,10), (40,10), 0.0\xB0 -> 33x1").empty());
  EXPECT_TRUE(dragTo(8, 10, 40, 10, "line-across", "(8,10), (40,10), 0.0\xB0 -> 33x1"))
      << "the pane does not tell the level line";
  EXPECT_TRUE(dragTo(8, 20, 30, 50, "line-slanted", "(8,20), (30,50), -53.7\xB0 -> 23x31"))
      << "the pane does not follow the drag";
  const DesktopPicture drawn = user.Shot("lines-drawn");

  // The Tool panel's list shows the chosen tool's name beside its icon:
  // dark text pixels right of the icon.
  const auto toolPanel = user.WaitForDialog("Tool");
  ASSERT_TRUE(toolPanel);
  const auto list = user.Inside(*toolPanel, "ComboBox");
  ASSERT_TRUE(list);
  int dark = 0;
  for (int y = list->top + 4; y < list->bottom - 4; ++y) {
    for (int x = list->left + 24; x < list->right - 20; ++x) dark += drawn.At(x, y) == Rgb{0, 0, 0};
  }
  EXPECT_GT(dark, 20) << "the tool's name does not show";
  Exit(user);
}

// A key the user gave a tool in the key file shows in its button's tip:
// the Line button's tip ("Line (Shift-L)") is wider than the Rectangle
// button's, which has no key.
TEST(ToolHostScenarioTest, AToolsKeyShowsInItsButtonsTip) {
  UserSession user("tool-host-keys");
  ASSERT_TRUE(corvtest::MakeFieldsPicture(user.File("fields.png")));
  std::ofstream(user.Folders().Root() / "bin" / "Corv.key", std::ios::app) << "<Shift-L>=ToolSelectDrawingTool1()\n";
  ASSERT_TRUE(user.Start());
  ASSERT_TRUE(user.MoveToolHolderAside());
  const auto bar = user.Panel("Draw tools");
  ASSERT_TRUE(bar);
  const auto buttons = user.Inside(*bar, "ToolbarWindow32");
  ASSERT_TRUE(buttons);
  const auto tipWidth = [&](int button, const std::string& step) {
    user.MoveTo((buttons->left + buttons->right) / 2, buttons->top + kButtonSide * button + kButtonSide / 2);
    const auto tip = user.WaitForWindow([](const ListedWindow& window) { return window.className == "tooltips_class32"; });
    user.Shot(step);
    const int width = tip ? tip->right - tip->left : 0;
    user.MoveTo(700, 900);
    user.WaitUntil([&] {
      for (const ListedWindow& window : user.Windows()) {
        if (window.visible && window.className == "tooltips_class32") return false;
      }
      return true;
    });
    return width;
  };
  const int line = tipWidth(kLineButton, "line-tip");
  const int rectangle = tipWidth(kRectangleButton, "rectangle-tip");
  EXPECT_GT(rectangle, 0) << "no tip";
  EXPECT_GT(line, rectangle) << "the Line button's tip names no key";
  Exit(user);
}

}  // namespace
