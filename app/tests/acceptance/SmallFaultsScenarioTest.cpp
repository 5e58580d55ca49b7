// Small things a user meets: the Open dialog's FLIC type takes both of its
// extensions, Export Frames' naming choice takes the first click, and a
// size typed into the text tool's size box after the old one was erased is
// the size typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::ListedWindow;
using corvtest::PicturePixels;
using corvtest::UserSession;

constexpr unsigned kBackspaceKey = 8;
constexpr unsigned kEndKey = 35;
// The text tool's place on the Draw tools bar, one 23-pixel button below the other.
constexpr int kTextButton = 6;
constexpr int kButtonSide = 23;

// The lowest combo box of the dialog: its type list.
std::optional<ListedWindow> TypeList(UserSession& user, const ListedWindow& dialog) {
  std::optional<ListedWindow> types;
  for (const ListedWindow& part : user.ChildrenOf(dialog)) {
    if (part.className == "ComboBox" && (!types || part.top > types->top)) types = part;
  }
  return types;
}

// How many lines of text a part of the desktop shows: runs of rows with
// dark pixels.
int TextLines(const corvtest::DesktopPicture& desktop, const corvtest::ScreenRect& part) {
  int lines = 0;
  bool inLine = false;
  for (int y = part.top; y < part.bottom; ++y) {
    bool dark = false;
    for (int x = part.left; x < part.right && !dark; ++x) {
      const corvtest::Rgb pixel = desktop.At(x, y);
      dark = pixel[0] < 64 && pixel[1] < 64 && pixel[2] < 64;
    }
    lines += dark && !inLine;
    inLine = dark;
  }
  return lines;
}

TEST(SmallFaultsScenarioTest, TheFlicTypeOfTheOpenDialogListsBothExtensions) {
  UserSession user("open-flic");
  const std::filesystem::path folder = std::filesystem::path(user.File("flic"));
  std::filesystem::create_directories(folder);
  for (const char* name : {"older.fli", "newer.flc", "other.png"}) std::ofstream(folder / name) << "x";
  ASSERT_TRUE(user.Start());
  ASSERT_TRUE(user.MoveToolHolderAside());
  user.Menu('F', {'O'});
  const auto open = user.WaitForDialog("Open");
  ASSERT_TRUE(open);
  // The folder typed into the name field opens it.
  user.Type(folder.string());
  user.Key(corvtest::kReturn);
  const auto types = TypeList(user, *open);
  const auto name = user.Inside(*open, "Static", "File &name:");
  ASSERT_TRUE(types && name);
  // The FLIC type is the last one; End picks it in the open list.
  user.ClickCentre(*types);
  user.Key(kEndKey);
  user.Key(corvtest::kReturn);
  // The file list: below the Look in line and its column header, above the name field.
  const corvtest::ScreenRect files{open->left + 20, open->top + 80, open->left + 300, name->top - 12};
  EXPECT_EQ(TextLines(user.Shot("flic-type"), files), 2) << "older.fli and newer.flc";
}

// The round mark of a radio button at the left of its rectangle.
corvtest::ScreenRect RadioMark(const ListedWindow& radio) {
  const int middle = (radio.top + radio.bottom) / 2;
  return {radio.left, middle - 6, radio.left + 13, middle + 7};
}

TEST(SmallFaultsScenarioTest, ExportFramesTakesTheFirstClickOnSpecifyBaseName) {
  UserSession user("export-naming");
  const auto opened = corvtest::StartWithAnimationAt32Bits(user, user.File("frames.gif"), "frames.gif");
  ASSERT_TRUE(opened);
  user.Menu('F', {'F'});
  const auto dialog = user.WaitForDialog("Export frames");
  ASSERT_TRUE(dialog);
  const auto names = user.Inside(*dialog, "Button", "&Use frame names");
  const auto named = user.Inside(*dialog, "Button", "Specify &base name:");
  ASSERT_TRUE(names && named);
  const corvtest::DesktopPicture before = user.Shot("by-frame-names");
  user.ClickCentre(*named);
  const corvtest::DesktopPicture after = user.Shot("by-base-name");
  // The marks change places: the one that was checked is now the other's.
  EXPECT_EQ(PicturePixels(after, RadioMark(*named)), PicturePixels(before, RadioMark(*names)));
  EXPECT_EQ(PicturePixels(after, RadioMark(*names)), PicturePixels(before, RadioMark(*named)));
  EXPECT_NE(PicturePixels(before, RadioMark(*names)), PicturePixels(before, RadioMark(*named)));
}

TEST(SmallFaultsScenarioTest, ASizeTypedIntoTheEmptiedSizeBoxIsTheSizeTyped) {
  UserSession user("text-size");
  const auto opened = corvtest::StartWithFieldsPicture(user, user.File("fields.png"), "fields.png");
  ASSERT_TRUE(opened);
  const auto bar = user.Panel("Draw tools");
  ASSERT_TRUE(bar);
  const auto buttons = user.Inside(*bar, "ToolbarWindow32");
  ASSERT_TRUE(buttons);
  user.Click((buttons->left + buttons->right) / 2, buttons->top + kButtonSide * kTextButton + kButtonSide / 2);
  // The size box: the narrow editable combo box of the Tool panel.
  const auto panel = user.WaitForDialog("Tool");
  ASSERT_TRUE(panel);
  std::optional<ListedWindow> sizeEdit;
  ASSERT_TRUE(user.WaitUntil([&] {
    for (const ListedWindow& box : user.Windows()) {
      if (!box.visible || box.className != "ComboBox" || box.right - box.left > 80) continue;
      for (const ListedWindow& part : user.ChildrenOf(box)) {
        if (part.className == "Edit") sizeEdit = part;
      }
    }
    return sizeEdit.has_value();
  }));
  const auto sizeText = [&] {
    for (const ListedWindow& part : user.Windows()) {
      if (part.handle == sizeEdit->handle) return part.text;
    }
    return std::string();
  };
  EXPECT_EQ(sizeText(), "8");
  user.Click(sizeEdit->left + 4, (sizeEdit->top + sizeEdit->bottom) / 2);
  user.Key(kEndKey);
  user.Type("4");
  EXPECT_EQ(sizeText(), "84");
  // Erased to nothing, the box takes its old size back, and the next
  // number typed replaces it.
  user.Key(kBackspaceKey);
  user.Key(kBackspaceKey);
  user.Type("36");
  user.Shot("typed-36");
  EXPECT_EQ(sizeText(), "36");
}

}  // namespace
