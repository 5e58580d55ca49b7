// Every command of the shipped menu bar, accelerator table and toolbars
// reaches a handler of the real frame: chosen through the keyboard on an
// animation with a selection, each item changes what the user sees (a window
// or box opens, the document, its window, a panel or the status text
// changes, or the item's own check mark when its menu opens again). The
// commands come from the program's resource table, which this test is built
// with, and from the frame's toolbar descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"
#include "platform/kernel.h"
#include "platform/menus.h"
#include "platform/resources.h"
#include "views/bars/CommandBars.h"

namespace {

using corvtest::ListedWindow;
using corvtest::Rgb;
using corvtest::UserSession;

constexpr WORD kMainMenu = 129;
constexpr WORD kAccelerators = 128;
constexpr unsigned kDownKey = corvtest::kDownKey;

// Commands no handler takes, as the program is meant to be.
const std::set<uint32_t> kUnhandled = {
};

// Commands the rules grey on an animation of 8-bit frames with the whole
// picture selected, one layer a frame and no clipboard picture: what each needs.
const std::map<uint32_t, const char*> kGreyedHere = {
};

// One menu item: the keys that choose it from the menu bar.
struct MenuCommand {
  uint32_t id = 0;
  std::string text;
  std::vector<unsigned> keys;  // the bar's mnemonic first (with Alt)
};

// The key an item's text names after its '&', 0 without one.
unsigned MnemonicOf(const std::string& text) {
  const size_t at = text.find('&');
  if (at == std::string::npos || at + 1 >= text.size()) return 0;
  return static_cast<unsigned>(std::toupper(static_cast<unsigned char>(text[at + 1])));
}

std::string ItemText(HMENU menu, int position) {
  char text[256] = {};
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

// Each item of the popup and its submenus: by its mnemonic where no item
// before it has the same, else by Down from the first item and Return. An
// item without a mnemonic stands for a list the program fills at every
// opening (tools, layers, plug-ins, recent files, bars) and is left out.
void Walk(HMENU popup, const std::vector<unsigned>& keys, std::vector<MenuCommand>& commands) {
  std::set<unsigned> taken;
  int steps = 0;
  for (int position = 0; position < GetMenuItemCount(popup); ++position) {
    const HMENU sub = GetSubMenu(popup, position);
    // A popup's state carries its item count in the high byte.
    if (!sub && (GetMenuState(popup, static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR)) continue;
    const std::string text = ItemText(popup, position);
    const unsigned mnemonic = MnemonicOf(text);
    std::vector<unsigned> path = keys;
    if (mnemonic && taken.insert(mnemonic).second) {
      path.push_back(mnemonic);
    } else {
      path.insert(path.end(), static_cast<size_t>(steps), kDownKey);
      path.push_back(corvtest::kReturn);
    }
    ++steps;
    if (sub) {
      Walk(sub, path, commands);
    } else if (mnemonic) {
      commands.push_back({GetMenuItemID(popup, position), text, path});
    }
  }
}

std::vector<MenuCommand> MenuCommands() {
  std::vector<MenuCommand> commands;
  const HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMainMenu));
  for (int position = 0; position < GetMenuItemCount(bar); ++position) {
    Walk(GetSubMenu(bar, position), {MnemonicOf(ItemText(bar, position))}, commands);
  }
  DestroyMenu(bar);
  return commands;
}

// The commands of the accelerator table and of the fixed toolbars' buttons.
std::set<uint32_t> ShortcutAndButtonCommands() {
  std::set<uint32_t> ids;
  // The table's rows are four words each: flags, key, command, padding.
  const HMODULE module = GetModuleHandleA(nullptr);
  const HRSRC table = FindResourceA(module, MAKEINTRESOURCEA(kAccelerators), RT_ACCELERATOR);
  const auto* words = static_cast<const uint16_t*>(LockResource(LoadResource(module, table)));
  for (DWORD row = 0; words && row < SizeofResource(module, table) / 8; ++row) ids.insert(words[row * 4 + 2]);
  for (const CommandBarDescription& bar : FixedToolbars()) {
    for (uint32_t i = 0; i < bar.buttonCount; ++i) {
      if (!(bar.buttons[i].fsStyle & TBSTYLE_SEP)) ids.insert(static_cast<uint32_t>(bar.buttons[i].idCommand));
    }
  }
  return ids;
}

// What a user sees: the desktop and the windows shown, with their texts.
struct Seen {
  std::vector<Rgb> pixels;
  std::vector<std::string> windows;
  bool operator==(const Seen&) const = default;
};

class Session {
 public:
  Session() : user_("command-routes") { user_.Start(); }

  // The program running with the animation open and wholly selected, as
  // before the last command: restarted when it ended, the animation dropped
  // on the workspace again when it closed, a box or dialog left open
  // dismissed. False when the animation never showed.
  bool Ready() {
    if (!user_.Corv().WaitForExit(std::chrono::seconds(0)) && Showing()) {
      for (int press = 0; press < 3 && corvtest::ShownBox(user_.Corv()); ++press) user_.Key(corvtest::kEscapeKey);
      user_.CloseMenus();
      if (!corvtest::ShownBox(user_.Corv()) && Showing()) return true;
    }
    user_.Forget();
    if (!user_.Start() || !user_.MoveToolHolderAside()) return false;
    for (const ListedWindow& window : user_.Windows()) {
      if (window.visible && window.className == "MDIClient") user_.MoveTo(window.left + 200, window.top + 200);
    }
    if (user_.Corv().Ask("drop " + animation_) != "ok\n") return false;
    if (!user_.WaitForTitled("Doc.Animation", "frames.gif")) return false;
    user_.Menu('S', {'A'});
    user_.CloseMenus();
    return true;
  }
  bool Showing() {
    for (const ListedWindow& window : user_.Windows()) {
      if (window.visible && window.className == "Doc.Animation" && window.text == "frames.gif") return true;
    }
    return false;
  }
  bool MakeAnimation() { return corvtest::MakeFourFrameAnimation(animation_); }

  Seen Look(const std::string& step) {
    Seen seen;
    seen.pixels = corvtest::PicturePixels(user_.Shot(step), {0, 0, corvtest::kSessionWidth, corvtest::kSessionHeight});
    for (const ListedWindow& window : user_.Windows()) {
      if (window.visible) seen.windows.push_back(window.className + "|" + window.text);
    }
    return seen;
  }
  // The keys up to the item's popup, the menus then left open.
  void OpenPopupOf(const MenuCommand& command) {
    user_.Chord(corvtest::kAltKey, command.keys.front());
    for (size_t i = 1; i + 1 < command.keys.size(); ++i) user_.Key(command.keys[i]);
  }
  UserSession& User() { return user_; }

 private:
  UserSession user_;
  std::string animation_ = user_.File("frames.gif");
};

enum class Outcome { kSeen, kNothing, kGreyed, kLost };

// Chooses the item in the fresh session and tells what came of it.
Outcome Choose(Session& session, const MenuCommand& command) {
  UserSession& user = session.User();
  const Seen before = session.Look(std::to_string(command.id) + "-before");
  session.OpenPopupOf(command);
  const Seen menuBefore = session.Look(std::to_string(command.id) + "-menu");
  if (command.keys.size() > 1) user.Key(command.keys.back());
  if (user.Corv().WaitForExit(std::chrono::seconds(0))) return Outcome::kSeen;
  // A greyed item leaves its menu open.
  if (user.MenuOpen()) {
    user.CloseMenus();
    return Outcome::kGreyed;
  }
  const Seen after = session.Look(std::to_string(command.id) + "-after");
  if (user.Corv().WaitForExit(std::chrono::seconds(0))) return Outcome::kSeen;
  if (!(after == before)) return Outcome::kSeen;
  // Only the item's own state may have changed: its menu, opened again, shows it.
  session.OpenPopupOf(command);
  const Seen menuAfter = session.Look(std::to_string(command.id) + "-menu-again");
  user.CloseMenus();
  return menuAfter == menuBefore ? Outcome::kNothing : Outcome::kSeen;
}

TEST(CommandRoutesTest, EveryShortcutAndToolbarButtonHasItsMenuItem) {
  std::set<uint32_t> inMenus;
  for (const MenuCommand& command : MenuCommands()) inMenus.insert(command.id);
  ASSERT_GT(inMenus.size(), 100u);
  for (uint32_t id : ShortcutAndButtonCommands()) {
    EXPECT_TRUE(inMenus.count(id)) << id << " is a shortcut or button without a menu item, which this test chooses";
  }
}

TEST(CommandRoutesTest, EveryMenuCommandReachesAHandlerOfTheFrame) {
  Session session;
  ASSERT_TRUE(session.MakeAnimation());
  std::vector<std::string> unhandled, greyed, stale;
  std::set<uint32_t> judged;
  for (const MenuCommand& command : MenuCommands()) {
    ASSERT_TRUE(session.Ready()) << "the animation did not show before " << command.id;
    const Outcome outcome = Choose(session, command);
    const std::string name = std::to_string(command.id) + " " + command.text;
    judged.insert(command.id);
    if (outcome == Outcome::kNothing && !kUnhandled.count(command.id)) unhandled.push_back(name);
    if (outcome == Outcome::kSeen && kUnhandled.count(command.id)) stale.push_back(name + " (listed as unhandled)");
    if (outcome == Outcome::kGreyed && !kGreyedHere.count(command.id)) greyed.push_back(name);
    if (outcome != Outcome::kGreyed && kGreyedHere.count(command.id)) stale.push_back(name + " (listed as greyed)");
  }
  auto joined = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += "\n  " + name;
    return text;
  };
  EXPECT_TRUE(unhandled.empty()) << "chosen, these change nothing a user sees:" << joined(unhandled);
  EXPECT_TRUE(greyed.empty()) << "greyed on the test's animation, so not tried:" << joined(greyed);
  EXPECT_TRUE(stale.empty()) << "listed wrongly:" << joined(stale);
}

}  // namespace
