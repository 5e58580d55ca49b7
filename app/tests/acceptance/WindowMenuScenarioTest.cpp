// The Window menu as a user with many pictures meets it: past nine windows
// "More Windows..." reaches the others, and after Close All the menu is as
// it was with no window open.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::ListedWindow;
using corvtest::Rgb;
using corvtest::ScreenRect;
using corvtest::UserSession;

constexpr int kDocuments = 12;
constexpr unsigned kHomeKey = 36;
constexpr unsigned kF4Key = 115;

std::optional<ListedWindow> OpenPopup(UserSession& user) {
  for (const ListedWindow& window : user.Windows()) {
    if (window.visible && window.className == corvtest::kPopupMenuClass) return window;
  }
  return std::nullopt;
}

// The Window menu as it shows, with nothing in it selected.
std::vector<Rgb> WindowMenuAsShown(UserSession& user, const std::string& step) {
  user.Menu('W', {});
  const auto popup = OpenPopup(user);
  std::vector<Rgb> pixels;
  if (popup) pixels = corvtest::PicturePixels(user.Shot(step), corvtest::RectOf(*popup));
  user.CloseMenus();
  return pixels;
}

std::vector<ListedWindow> Documents(UserSession& user) {
  std::vector<ListedWindow> documents;
  for (const ListedWindow& window : user.Windows()) {
    if (window.visible && window.className == "Doc.Bitmap") documents.push_back(window);
  }
  return documents;
}

// A fresh start without the sample, the Window menu as it then shows,
// and twelve new pictures; an empty menu picture when any step failed.
std::vector<Rgb> StartWithTwelvePictures(UserSession& user) {
  if (!user.Start() || !user.MoveToolHolderAside() || !user.WaitForTitled("Doc.Animation", "startup.gif")) return {};
  user.Chord(corvtest::kControlKey, kF4Key);
  if (!user.WaitUntil([&] { return Documents(user).empty(); })) return {};
  const std::vector<Rgb> empty = WindowMenuAsShown(user, "no-window");
  for (int n = 0; n < kDocuments; ++n) {
    user.Menu('F', {'N'});
    if (!user.WaitForDialog("New Document")) return {};
    user.Key(corvtest::kReturn);
    if (!user.WaitUntil([&] { return int(Documents(user).size()) == n + 1; })) return {};
  }
  return empty;
}

// A document window's caption shows the colour of the frame's own active
// caption only while it is the active one.
bool ShowsActive(const corvtest::DesktopPicture& desktop, const ListedWindow& frame, const ListedWindow& document) {
  const Rgb active = desktop.At((frame.left + frame.right) / 2, frame.top + 8);
  return desktop.At(document.right - 80, document.top + 8) == active;
}

TEST(WindowMenuScenarioTest, AfterCloseAllTheWindowMenuIsAsWithNoWindow) {
  UserSession user("window-menu-close-all");
  const std::vector<Rgb> empty = StartWithTwelvePictures(user);
  ASSERT_FALSE(empty.empty()) << "no Window menu or no twelve pictures";
  user.Menu('W', {});
  user.Shot("twelve-windows");
  user.CloseMenus();

  user.Menu('W', {'L'});
  for (int box = 0; box < kDocuments && corvtest::ShownBox(user.Corv()); ++box) user.Key('N');
  ASSERT_TRUE(user.WaitUntil([&] { return Documents(user).empty(); })) << "Close All left windows";
  EXPECT_EQ(WindowMenuAsShown(user, "after-close-all"), empty) << "the Window menu kept entries";
  user.Chord(corvtest::kAltKey, kF4Key);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

TEST(WindowMenuScenarioTest, MoreWindowsReachesADocumentTheMenuDoesNotNumber) {
  UserSession user("window-menu-more-windows");
  ASSERT_FALSE(StartWithTwelvePictures(user).empty()) << "no Window menu or no twelve pictures";
  const auto frame = user.WaitForTitled("Anim.Frame", "Harrowmere Corvane 1.5");
  ASSERT_TRUE(frame);
  // "More Windows...", last in the menu, lists every window; the tenth is
  // one the menu does not number.
  user.Menu('W', {});
  user.Shot("twelve-windows");
  user.Key(corvtest::kUpKey);
  user.Key(corvtest::kReturn);
  ASSERT_TRUE(user.WaitForDialog("Select Window")) << "no More Windows... in the Window menu";
  user.Key(kHomeKey);
  for (int n = 0; n < 9; ++n) user.Key(corvtest::kDownKey);
  user.Shot("select-window");
  user.Key(corvtest::kReturn);
  ASSERT_TRUE(user.WaitUntil([&] { return !corvtest::ShownBox(user.Corv()); }));

  std::vector<ListedWindow> documents = Documents(user);
  ASSERT_EQ(documents.size(), size_t{kDocuments});
  // Cascaded: the later a window came, the further right it stands.
  std::sort(documents.begin(), documents.end(),
            [](const ListedWindow& a, const ListedWindow& b) { return a.left < b.left; });
  const corvtest::DesktopPicture chosen = user.Shot("tenth-chosen");
  for (size_t n = 0; n < documents.size(); ++n) {
    EXPECT_EQ(ShowsActive(chosen, *frame, documents[n]), n == 9) << documents[n].text;
  }
  // The menu now numbers it ninth.
  user.Menu('W', {});
  user.Shot("tenth-in-the-menu");
  user.CloseMenus();
  user.Chord(corvtest::kAltKey, kF4Key);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
