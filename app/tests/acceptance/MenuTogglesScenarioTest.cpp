// A new user's menu switches, the floating selection and Play Selection:
// each shows what it did, in the menu's marks, the ants and the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::DesktopPicture;
using corvtest::kDownKey;
using corvtest::kReturn;
using corvtest::ListedWindow;
using corvtest::Rgb;
using corvtest::ScreenRect;
using corvtest::UserSession;

// The popup opened last, the rightmost one.
std::optional<ScreenRect> DeepestPopup(UserSession& user) {
  std::optional<ScreenRect> deepest;
  for (const ListedWindow& window : user.Windows()) {
    if (window.visible && window.className == corvtest::kPopupMenuClass && (!deepest || window.left > deepest->left)) {
      deepest = corvtest::RectOf(window);
    }
  }
  return deepest;
}

// The popup's pixels with the keys' menus open, then the menus closed.
std::vector<Rgb> PopupPixels(UserSession& user, unsigned menu, std::initializer_list<unsigned> keys,
                             const std::string& step) {
  user.Menu(menu, keys);
  const DesktopPicture desktop = user.Shot(step);
  const std::optional<ScreenRect> popup = DeepestPopup(user);
  user.CloseMenus();
  return popup ? corvtest::PicturePixels(desktop, *popup) : std::vector<Rgb>{};
}

struct Switch {
  const char* name;
  unsigned popup;  // the submenu of Edit
  unsigned item;
};

// Chosen once, the item shows its check mark when its menu opens again;
// chosen twice, the menu is as at first.
TEST(MenuTogglesScenarioTest, TheDrawingSwitchesShowTheirMarks) {
  UserSession user("menu-toggles-switches");
  ASSERT_TRUE(corvtest::StartWithFieldsPicture(user, user.File("fields.png"), "fields.png"));
  const Switch switches[] = {{"eraser-mode", 'A', 'E'}, {"auto-select", 'A', 'S'}, {"brush-on-selection", 'S', 'B'}};
  for (const Switch& s : switches) {
    const std::string name = s.name;
    const std::vector<Rgb> first = PopupPixels(user, 'E', {s.popup}, name);
    ASSERT_FALSE(first.empty()) << name;
    user.Menu('E', {s.popup, s.item});
    user.CloseMenus();
    EXPECT_NE(PopupPixels(user, 'E', {s.popup}, name + "-on"), first) << name << ": no mark showed";
    user.Menu('E', {s.popup, s.item});
    user.CloseMenus();
    EXPECT_EQ(PopupPixels(user, 'E', {s.popup}, name + "-off"), first) << name << ": the mark stayed";
  }
  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

// The ants' first colour, one for a floating selection and one for another
// ("Selection.Color1" and "FloatingSelection.Color1" as they are at first):
// whichever marches more along the edge; none without ants.
constexpr Rgb kAntColours[] = {{20, 20, 255}, {255, 0, 0}};

std::optional<Rgb> AntsOf(const std::vector<Rgb>& edge) {
  std::optional<Rgb> ants;
  size_t most = 20;
  for (const Rgb& colour : kAntColours) {
    const auto count = size_t(std::count(edge.begin(), edge.end(), colour));
    if (count > most) {
      most = count;
      ants = colour;
    }
  }
  return ants;
}

// After Select All, Float lifts the pixels: Float greys and Defloat offers
// itself, and the ants change colour; Defloat puts it all back.
TEST(MenuTogglesScenarioTest, FloatLiftsTheSelectionAndDefloatDropsIt) {
  UserSession user("menu-toggles-float");
  const auto window = corvtest::StartWithFieldsPicture(user, user.File("fields.png"), "fields.png");
  ASSERT_TRUE(window);
  const auto shown = user.PictureIn(*window, corvtest::kFieldsWidth, corvtest::kFieldsHeight);
  ASSERT_TRUE(shown);
  // The picture with a pixel around it, where the ants march.
  const ScreenRect edge{shown->left - 1, shown->top - 1, shown->right + 1, shown->bottom + 1};
  user.Menu('S', {'A'});
  user.CloseMenus();
  const std::vector<Rgb> selected = PopupPixels(user, 'S', {}, "selected-menu");
  const std::optional<Rgb> antsSelected = AntsOf(corvtest::PicturePixels(user.Shot("selected"), edge));
  ASSERT_TRUE(antsSelected) << "no ants around the selected picture";

  user.Menu('S', {'F'});
  user.CloseMenus();
  EXPECT_NE(PopupPixels(user, 'S', {}, "floating-menu"), selected) << "Float and Defloat kept their states";
  const std::optional<Rgb> antsFloating = AntsOf(corvtest::PicturePixels(user.Shot("floating"), edge));
  EXPECT_TRUE(antsFloating && *antsFloating != *antsSelected) << "the ants do not show the selection floats";

  user.Menu('S', {'E'});
  user.CloseMenus();
  EXPECT_EQ(PopupPixels(user, 'S', {}, "defloated-menu"), selected);
  EXPECT_EQ(AntsOf(corvtest::PicturePixels(user.Shot("defloated"), edge)), antsSelected);

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

constexpr Rgb kFrames[] = {{220, 40, 40}, {40, 180, 60}, {40, 60, 220}};

// Looped, with every frame selected in the reel and the second current:
// Play Selection runs through the frames from the first, and Stop brings
// back the second and keeps it.
TEST(MenuTogglesScenarioTest, PlaySelectionRunsThroughTheSelectedFramesUntilStop) {
  UserSession user("menu-toggles-play");
  const std::string path = user.File("frames.gif");
  ASSERT_EQ(corvtest::RunTool({"convert", "-delay", "20", "-size", "48x48", "xc:#dc2828", "xc:#28b43c", "xc:#283cdc",
                               path})
                .exitCode,
            0);
  ASSERT_TRUE(user.Start());
  ASSERT_TRUE(user.MoveToolHolderAside());
  ASSERT_EQ(user.Corv().Ask("drop " + path), "ok\n");
  const auto window = user.WaitForTitled("Doc.Animation", "frames.gif");
  ASSERT_TRUE(window);
  const auto transport = [&](unsigned item) {
    user.Menu('A', {kDownKey, kDownKey, kDownKey, kReturn, item});
    user.CloseMenus();
  };
  transport('L');
  transport('N');
  user.Menu('A', {'F', 'A'});
  user.CloseMenus();
  const auto shown = user.PictureIn(*window, 48, 48);
  ASSERT_TRUE(shown);
  const auto canvas = [&](const std::string& step) { return user.Shot(step).At(shown->left + 4, shown->top + 4); };
  ASSERT_EQ(canvas("second"), kFrames[1]);

  transport('E');
  std::vector<Rgb> seen;
  for (int shot = 0; shot < 40 && seen.size() < 3; ++shot) {
    const Rgb now = canvas("playing");
    if (std::find(seen.begin(), seen.end(), now) == seen.end()) seen.push_back(now);
  }
  EXPECT_EQ(seen.size(), 3u) << "the playing canvas did not show every frame";

  transport('S');
  EXPECT_EQ(canvas("stopped"), kFrames[1]);
  EXPECT_EQ(canvas("still-stopped"), kFrames[1]);

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
