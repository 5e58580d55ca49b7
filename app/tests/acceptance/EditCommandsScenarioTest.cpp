// A user's Edit, Image and Help commands on the two fields: a part cut,
// pasted back and copied into a picture of its own; the colour depth taken
// down to 256 colours and back; the About box and the help pages; and Esc
// giving the keyboard back to the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::DesktopPicture;
using corvtest::ListedWindow;
using corvtest::PicturePixels;
using corvtest::Rgb;
using corvtest::ScreenRect;
using corvtest::UserSession;

constexpr int kWidth = corvtest::kFieldsWidth;
constexpr int kHeight = corvtest::kFieldsHeight;
// The program's first background colour, which a cut leaves behind.
constexpr Rgb kBackground{0, 0, 0};
constexpr unsigned kF1 = 112;

Rgb PixelAt(const std::vector<Rgb>& pixels, int width, int x, int y) { return pixels[size_t(y) * width + size_t(x)]; }

// A rectangle of the picture, [left, right) by [top, bottom) in its pixels.
struct Area {
  int left, top, right, bottom;
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The pixels of the fields picture at 100 %: those inside the area should
// be `inside`, those outside the picture as it opened.
void ExpectPicture(const std::vector<Rgb>& shown, const std::vector<Rgb>& opened, const Area& area, const Rgb& inside,
                   const char* what) {
  size_t wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgb seen = PixelAt(shown, kWidth, x, y);
      wrong += seen != (area.Holds(x, y) ? inside : PixelAt(opened, kWidth, x, y));
    }
  }
  EXPECT_EQ(wrong, 0u) << what;
}

// The centre of a button of a tool bar standing in a column: buttons of 23
// pixels, one below the other from the bar's top.
constexpr int kToolButtonSide = 23;
void ClickToolButton(UserSession& user, const ListedWindow& bar, int index) {
  user.Click((bar.left + bar.right) / 2, bar.top + kToolButtonSide * index + kToolButtonSide / 2);
}

// The rectangle selection tool, third on the Selection tools bar.
bool ChooseRectangleSelection(UserSession& user) {
  const auto panel = user.Panel("Selection tools");
  if (!panel) return false;
  const auto buttons = user.Inside(*panel, "ToolbarWindow32");
  if (!buttons) return false;
  ClickToolButton(user, *buttons, 2);
  return true;
}

std::optional<ListedWindow> OtherPictureWindow(UserSession& user, const ListedWindow& first) {
  return user.WaitForWindow([&](const ListedWindow& window) {
    return window.className == "Doc.Bitmap" && window.handle != first.handle;
  });
}

// Cut takes the selected part out, leaving the background colour; Paste
// brings it back over the middle of the window, where it was; Copy and
// Paste As New Image make a picture of that part alone.
TEST(EditCommandsScenarioTest, APartIsCutPastedBackAndCopiedIntoAPictureOfItsOwn) {
  UserSession user("edit-clipboard");
  const auto window = corvtest::StartWithFieldsPicture(user, user.File("fields.png"), "fields.png");
  ASSERT_TRUE(window);
  const auto shown = user.PictureIn(*window, kWidth, kHeight);
  ASSERT_TRUE(shown);
  const std::vector<Rgb> opened = PicturePixels(user.Shot("opened"), *shown);

  // Centred on the middle of the canvas, which shows the whole picture, so
  // that Paste puts the part back where it came from. Each step ends with
  // Ctrl+D, which drops what floats and takes the selection's outline and
  // handles off the picture.
  // The drag's end pixel is selected too.
  const Area part{28, 16, 69, 47};
  ASSERT_TRUE(ChooseRectangleSelection(user));
  const auto select = [&] {
    user.Drag(shown->left + part.left, shown->top + part.top, shown->left + part.right - 1,
              shown->top + part.bottom - 1);
  };
  select();
  const std::vector<Rgb> selected = PicturePixels(user.Shot("selected"), *shown);

  user.Chord(corvtest::kControlKey, 'X');
  user.Chord(corvtest::kControlKey, 'D');
  const std::vector<Rgb> cut = user.WaitForChange(*shown, selected, "cut");
  ExpectPicture(cut, opened, part, kBackground, "after Cut");

  user.Chord(corvtest::kControlKey, 'V');
  user.Chord(corvtest::kControlKey, 'D');
  const std::vector<Rgb> pasted = user.WaitForChange(*shown, cut, "pasted");
  EXPECT_EQ(pasted, opened) << "Paste did not bring the part back";

  select();
  user.Chord(corvtest::kControlKey, 'C');
  user.Menu('E', {'I'});
  user.Shot("pasted-as-new-image");
  const auto copy = OtherPictureWindow(user, *window);
  ASSERT_TRUE(copy) << "Paste As New Image made no picture window";
  const int width = part.right - part.left;
  const int height = part.bottom - part.top;
  const auto copyShown = user.PictureIn(*copy, width, height);
  ASSERT_TRUE(copyShown);
  const std::vector<Rgb> copied = PicturePixels(user.Shot("new-image"), *copyShown);
  size_t wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      wrong += PixelAt(copied, width, x, y) != PixelAt(opened, kWidth, part.left + x, part.top + y);
    }
  }
  EXPECT_EQ(wrong, 0u) << "the new picture is not the copied part";

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

// Which of the seven Color Depth items shows greyed: the document's depth.
// Enabled items have black text, the highlighted one white on the
// highlight, a greyed one grey with its white relief.
constexpr Rgb kMenuText{0, 0, 0};
constexpr Rgb kMenuHighlight{0, 0, 128};
constexpr Rgb kMenuGreyedText{128, 128, 128};
std::optional<int> GreyedDepthItem(UserSession& user, const std::string& step) {
  user.Menu('I', {'D'});
  std::optional<ListedWindow> submenu;
  for (const ListedWindow& popup : user.Windows()) {
    if (popup.visible && popup.className == corvtest::kPopupMenuClass && (!submenu || popup.left > submenu->left)) {
      submenu = popup;
    }
  }
  std::optional<int> greyed;
  if (submenu) {
    const DesktopPicture desktop = user.Shot(step);
    constexpr int kItems = 7;
    const int rowHeight = (submenu->bottom - submenu->top) / kItems;
    for (int item = 0; item < kItems; ++item) {
      const int top = submenu->top + item * rowHeight;
      const std::vector<Rgb> row =
          PicturePixels(desktop, ScreenRect{submenu->left + 4, top + 3, submenu->right - 4, top + rowHeight - 3});
      const auto shows = [&row](const Rgb& colour) { return std::find(row.begin(), row.end(), colour) != row.end(); };
      if (!shows(kMenuText) && !shows(kMenuHighlight) && shows(kMenuGreyedText)) {
        EXPECT_FALSE(greyed) << "two greyed items";
        greyed = item;
      }
    }
  }
  user.CloseMenus();
  return greyed;
}

constexpr int k8BitItem = 2;
constexpr int k32BitItem = 5;

// Image > Color Depth, the item reached with the arrow keys: several items
// share a mnemonic.
void ChooseDepth(UserSession& user, int item) {
  user.Menu('I', {'D'});
  for (int step = 0; step < item; ++step) user.Key(corvtest::kDownKey);
  user.Key(corvtest::kReturn);
}

// Two fields: the left in a colour of the 256-colour palette, which the
// conversion keeps; the right between the palette's colours.
constexpr Rgb kPaletteField{204, 51, 102};

// The fields as they show at 100 %: the left one, and the right one, which
// is flat; nullopt when either is not.
std::optional<Rgb> FlatRightField(const std::vector<Rgb>& shown, const Rgb& left) {
  const Rgb right = PixelAt(shown, kWidth, corvtest::kFieldsEdge, 0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (PixelAt(shown, kWidth, x, y) != (x < corvtest::kFieldsEdge ? left : right)) return std::nullopt;
    }
  }
  return right;
}

// A colour of the palette's 6 x 6 x 6 cube no more than one step from the
// colour in each channel.
bool NearbyCubeColour(const Rgb& colour, const Rgb& from) {
  for (size_t c = 0; c < 3; ++c) {
    if (colour[c] % 51 != 0 || std::abs(int(colour[c]) - int(from[c])) > 51) return false;
  }
  return true;
}

// Down to 256 colours and back to 32 bits, the menu greys the depth the
// document has; the picture keeps its palette colour, the other field takes
// one palette colour, opaque, and 32 bits keep what 256 colours showed; Undo
// goes back step by step to the picture as it opened. With a second layer
// the conversion asks first, and No leaves it alone.
TEST(EditCommandsScenarioTest, TheDepthGoesTo256ColoursAndBackAndAsksFirstWithTwoLayers) {
  UserSession user("edit-depth");
  const auto window =
      corvtest::StartWithFieldsPicture(user, user.File("fields.png"), "fields.png", kPaletteField, corvtest::kRightField);
  ASSERT_TRUE(window);
  const auto shown = user.PictureIn(*window, kWidth, kHeight);
  ASSERT_TRUE(shown);
  const std::vector<Rgb> opened = PicturePixels(user.Shot("opened"), *shown);
  ASSERT_EQ(FlatRightField(opened, kPaletteField), corvtest::kRightField) << "the fields did not open as drawn";
  EXPECT_EQ(GreyedDepthItem(user, "depth-at-open"), k32BitItem);

  ChooseDepth(user, k8BitItem);
  const std::vector<Rgb> at8Bits = user.WaitForChange(*shown, opened, "picture-at-8-bit");
  const std::optional<Rgb> reduced = FlatRightField(at8Bits, kPaletteField);
  ASSERT_TRUE(reduced) << "at 256 colours the fields are not the palette colour and one flat colour";
  EXPECT_TRUE(NearbyCubeColour(*reduced, corvtest::kRightField))
      << int((*reduced)[0]) << "," << int((*reduced)[1]) << "," << int((*reduced)[2]);
  EXPECT_EQ(GreyedDepthItem(user, "depth-8-bit"), k8BitItem);

  ChooseDepth(user, k32BitItem);
  EXPECT_EQ(GreyedDepthItem(user, "depth-back-at-32-bit"), k32BitItem);
  EXPECT_EQ(PicturePixels(user.Shot("picture-back-at-32-bit"), *shown), at8Bits);

  user.Chord(corvtest::kControlKey, 'Z');
  EXPECT_EQ(GreyedDepthItem(user, "depth-undone-to-8-bit"), k8BitItem);
  EXPECT_EQ(PicturePixels(user.Shot("picture-undone-to-8-bit"), *shown), at8Bits);
  user.Chord(corvtest::kControlKey, 'Z');
  EXPECT_EQ(user.WaitForChange(*shown, at8Bits, "picture-undone-to-32-bit"), opened);
  EXPECT_EQ(GreyedDepthItem(user, "depth-undone-to-32-bit"), k32BitItem);

  // Layer > New, then 256 colours again: the question, answered No.
  user.Menu('L', {'N'});
  ChooseDepth(user, k8BitItem);
  const auto box = corvtest::ShownBox(user.Corv());
  ASSERT_TRUE(box) << "no question before merging the layers";
  user.Shot("merge-question");
  EXPECT_NE(corvtest::BoxText(user.Corv(), *box).find("only have one layer"), std::string::npos);
  user.Key('N');
  EXPECT_EQ(GreyedDepthItem(user, "depth-after-no"), k32BitItem);

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

// The pages the help opened, as the desktop's opener was asked for them.
std::string Launched(UserSession& user) {
  std::ifstream log(user.Folders().Root() / "launches.log");
  return std::string(std::istreambuf_iterator<char>(log), {});
}

// Help > About shows the program's box until Close; F1 opens the help's
// contents, and the Help menu its keyboard shortcuts and troubleshooting.
TEST(EditCommandsScenarioTest, TheAboutBoxAndTheHelpPagesOpenFromTheHelpMenu) {
  UserSession user("edit-help");
  ASSERT_TRUE(user.Start());
  ASSERT_TRUE(user.MoveToolHolderAside());

  user.Menu('H', {'A'});
  const auto about = user.WaitForDialog("About");
  ASSERT_TRUE(about) << "no About box";
  user.Shot("about");
  EXPECT_TRUE(user.Inside(*about, "Static", "Harrowmere Corvane for Windows 95, 98, NT, and Windows 2000"));
  EXPECT_TRUE(user.Inside(*about, "Static", "Version 1.5 (Build 536)"));
  const auto close = user.Inside(*about, "Button", "Close");
  ASSERT_TRUE(close);
  user.ClickCentre(*close);
  EXPECT_TRUE(user.WaitUntil([&] { return !corvtest::ShownBox(user.Corv()); })) << "the About box stayed";

  user.Key(kF1);
  EXPECT_TRUE(user.WaitUntil([&] { return Launched(user).find("help/index.html") != std::string::npos; }))
      << "F1 opened no contents: " << Launched(user);
  // Its mnemonic is also Send Feedback's.
  user.Menu('H', {corvtest::kDownKey, corvtest::kReturn});
  EXPECT_TRUE(user.WaitUntil([&] { return Launched(user).find("help/keyboard-shortcuts.html") != std::string::npos; }))
      << Launched(user);
  user.Menu('H', {'T'});
  EXPECT_TRUE(user.WaitUntil([&] { return Launched(user).find("help/troubleshooting.html") != std::string::npos; }))
      << Launched(user);

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

// Typing into the Tool panel's preset name changes it until Esc: from then
// on the keys go to the picture window.
TEST(EditCommandsScenarioTest, EscFromAPanelGivesTheKeyboardBackToThePicture) {
  UserSession user("edit-focus");
  const auto window = corvtest::StartWithFieldsPicture(user, user.File("fields.png"), "fields.png");
  ASSERT_TRUE(window);
  const auto panel = user.WaitForDialog("Tool");
  ASSERT_TRUE(panel);
  const auto name = user.Inside(*panel, "Edit");
  ASSERT_TRUE(name) << "no preset name in the Tool panel";
  user.ClickCentre(*name);
  user.Type("x");
  const auto typed = user.Inside(*panel, "Edit");
  ASSERT_TRUE(typed);
  EXPECT_NE(typed->text, name->text) << "the preset name took no typing";

  user.Key(corvtest::kEscapeKey);
  user.Type("y");
  user.Shot("after-escape");
  const auto after = user.Inside(*panel, "Edit");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->text, typed->text) << "the keys still went to the panel";

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

// File > Print Setup shows the printer's setup over the frame.
TEST(EditCommandsScenarioTest, PrintSetupShowsThePrintersSetup) {
  UserSession user("edit-print-setup");
  const auto window = corvtest::StartWithFieldsPicture(user, user.File("fields.png"), "fields.png");
  ASSERT_TRUE(window);
  user.Menu('F', {'R'});
  const auto setup = user.WaitForDialog("Print Setup");
  ASSERT_TRUE(setup) << "no Print Setup dialog";
  user.Shot("print-setup");
  user.Key(corvtest::kEscapeKey);
  EXPECT_TRUE(user.WaitUntil([&] { return !corvtest::ShownBox(user.Corv()); }));

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
