// Every command of the shipped menu bar, accelerator table and toolbars
// reaches a handler of the real frame: in a state where its rule enables it,
// choosing it changes what the user sees (a window or box opens, the
// document, its window, a panel, the status text, a browser starts, or an
// item's mark when its menu opens again). The commands come from the
// program's resource table, which this test is built with, and from the
// frame's toolbar descriptions. CTest runs the table in shards side by side,
// each with a Corv of its own (GTEST_SHARD_INDEX picks the shard).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/StatusPanes.h"
#include "app/tests/helpers/UserSession.h"
#include "platform/kernel.h"
#include "platform/menus.h"
#include "platform/resources.h"
#include "views/bars/CommandBars.h"

namespace {

using corvtest::DesktopPicture;
using corvtest::ListedWindow;
using corvtest::ScreenRect;
using corvtest::UserSession;

constexpr WORD kMainMenu = 129;
constexpr WORD kAccelerators = 128;
constexpr int kShards = 12;
constexpr unsigned kViewMenu = 'V';
constexpr unsigned kToolbarsItem = 'T';

// Commands no handler takes, as the program is meant to be, and commands
// whose effect no state of a fresh session shows; each with its reason.
const std::map<uint32_t, const char*> kNotJudged = {
    // Minimized windows are laid out in order as they go; only a dragged
    // icon gives Arrange Icons something to move.
    {57649, "Arrange Icons"},
    // Crop To Selection acts on a selection smaller than the picture, which
    // only a drag of a selection tool makes; Select All crops to the whole.
    {14196, "Crop To Selection"},
    // The picture window already has the keyboard after every command chosen
    // here; only typing shows where it went (the Esc scenario of the edit
    // commands shows it from a panel's field).
    {14188, "Focus to Image Window"},
    // Clear Transformations acts on a pending transform, which only a drag of
    // a selection handle leaves (Flip and the filters make it permanent).
    {15937, "Clear Transformations"},
    // Stop shows the current frame again: a playback that is not looped has
    // ended by then, and a looped one's frames are the pixels that change on
    // their own, which the check leaves out (the menu toggles' scenario shows
    // Stop ending a looped playback).
    {14167, "Stop"},
};

// What a command needs before it is chosen: the document it acts on and the
// commands chosen first, each through its menu item.
enum class Scene { kAnimation, kBitmap };
struct Setup {
  Scene scene = Scene::kAnimation;
  std::vector<uint32_t> first;
  unsigned answer = corvtest::kEscapeKey;  // to the boxes the commands chosen first bring up
};

constexpr uint32_t kSelectAll = 14428;
constexpr uint32_t kFloat = 17340;
constexpr uint32_t kFlip = 14190;
constexpr uint32_t kCopy = 57634;
constexpr uint32_t kZoomIn = 14184;
constexpr uint32_t kTo32Bits = 14155;  // the depth the scene's frames are read at

// The scene is an animation of three frames on its second, with two layers,
// no selection and nothing on the clipboard, beside the sample animation the
// first start opens; the commands that need more say so here.
const std::map<uint32_t, Setup> kSetups = {
    {57603, {Scene::kAnimation, {kFlip}}},                      // Save: a change to save
    {57613, {Scene::kAnimation, {kFlip}}},                      // Save All
    {57643, {Scene::kAnimation, {kFlip}}},                      // Undo
    {57644, {Scene::kAnimation, {kFlip, 57643}}},               // Redo
    {57637, {Scene::kAnimation, {kSelectAll, kCopy}}},          // Paste
    {14173, {Scene::kAnimation, {kSelectAll, kCopy}}},          // Paste As New Image
    {14970, {Scene::kAnimation, {14967}}},                      // Edit All after Edit Red
    {14974, {Scene::kAnimation, {14971}}},                      // View All after View Red
    {14444, {Scene::kAnimation, {14445}}},                      // Show Rulers once hidden
    {14183, {Scene::kAnimation, {kSelectAll}}},                 // Zoom to Selection
    {14182, {Scene::kAnimation, {kZoomIn}}},                    // Zoom to 1:1
    {14440, {Scene::kAnimation, {kZoomIn}}},                    // Fit Image To Window
    {14197, {Scene::kAnimation, {kZoomIn, kZoomIn, kZoomIn}}},  // Crop To Window
    {kTo32Bits, {Scene::kAnimation, {14152}, 'Y'}},             // the scene's own depth, layers merged
    {14212, {Scene::kAnimation, {14326}}},                      // Move To Top from the bottom
    {14213, {Scene::kAnimation, {14326}}},                      // Move Up
    {14325, {Scene::kAnimation, {14326}}},                      // Top Layer
    {17004, {Scene::kAnimation, {17003}}},                      // layers: Select None
    {14217, {Scene::kAnimation, {14216}}},                      // View All after Current Only
    {14449, {Scene::kAnimation, {14448}}},                      // frames: Select None
    {14198, {Scene::kAnimation, {14200}}},                      // Edit On Selected Frames
    {15911, {Scene::kAnimation, {15912}}},                      // RGBA, the first colour format
    {15913, {Scene::kAnimation, {15915}}},                      // 8-bit Decimal
    {15918, {Scene::kAnimation, {15919}}},                      // Milliseconds, the first time format
    {15931, {Scene::kAnimation, {15930}}},                      // Color under mouse
    {14453, {Scene::kAnimation, {14556}}},                      // Clear Exclusive
    {14220, {Scene::kAnimation, {17003}}},                      // Merge All Selected
    {14447, {Scene::kAnimation, {14448}}},                      // Reverse Frame Order
    {14977, {Scene::kAnimation, {14448}}},                      // Layer Slide
    {14161, {Scene::kAnimation, {14448}}},                      // Transition
    {14450, {Scene::kAnimation, {14448}}},                      // Invert frames
    {14168, {Scene::kAnimation, {14171}}},                      // Play, looped: it would end at once
    {14169, {Scene::kAnimation, {14171, 14448}}},               // Play Selection of every frame
    {14162, {Scene::kBitmap, {}}},                              // Create Animation
    {14199, {Scene::kAnimation, {14200}}},                      // Edit On Current Frame
    {14429, {Scene::kAnimation, {kSelectAll}}},                 // Deselect
    {kFloat, {Scene::kAnimation, {kSelectAll}}},
    {17339, {Scene::kAnimation, {kSelectAll, kFloat}}},         // Defloat
    {14992, {Scene::kAnimation, {kSelectAll}}},                 // Selection Handles
    {14431, {Scene::kAnimation, {kSelectAll}}},                 // Hide Selection
    {15934, {Scene::kAnimation, {kSelectAll, 15935}}},          // Stretch Mode: the handles show
    {15935, {Scene::kAnimation, {kSelectAll}}},                 // Rotate/Skew Mode
    {14961, {Scene::kAnimation, {kSelectAll}}},                 // Modify Selection
    {17337, {Scene::kAnimation, {17336}}},                      // Restore All
};

// One command: the keys that choose it from the menu bar, or the toolbar
// button that chooses it.
struct Command {
  uint32_t id = 0;
  std::string text;
  std::vector<unsigned> keys;  // the bar's mnemonic first (with Alt)
  int bar = -1;                // of FixedToolbars(), for a button only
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
void Walk(HMENU popup, const std::vector<unsigned>& keys, std::vector<Command>& commands) {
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
      path.insert(path.end(), static_cast<size_t>(steps), corvtest::kDownKey);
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

std::vector<Command> MenuCommands() {
  std::vector<Command> commands;
  const HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMainMenu));
  for (int position = 0; position < GetMenuItemCount(bar); ++position) {
    Walk(GetSubMenu(bar, position), {MnemonicOf(ItemText(bar, position))}, commands);
  }
  DestroyMenu(bar);
  return commands;
}

// The commands of the accelerator table.
std::set<uint32_t> ShortcutCommands() {
  std::set<uint32_t> ids;
  // The table's rows are four words each: flags, key, command, padding.
  const HMODULE module = GetModuleHandleA(nullptr);
  const HRSRC table = FindResourceA(module, MAKEINTRESOURCEA(kAccelerators), RT_ACCELERATOR);
  const auto* words = static_cast<const uint16_t*>(LockResource(LoadResource(module, table)));
  for (DWORD row = 0; words && row < SizeofResource(module, table) / 8; ++row) ids.insert(words[row * 4 + 2]);
  return ids;
}

// The menu's commands, then the buttons of the fixed toolbars that have no
// menu item.
std::vector<Command> AllCommands() {
  std::vector<Command> commands = MenuCommands();
  std::set<uint32_t> listed;
  for (const Command& command : commands) listed.insert(command.id);
  for (size_t bar = 0; bar < FixedToolbars().size(); ++bar) {
    const CommandBarDescription& description = FixedToolbars()[bar];
    for (uint32_t i = 0; i < description.buttonCount; ++i) {
      const TBBUTTON& button = description.buttons[i];
      const auto id = static_cast<uint32_t>(button.idCommand);
      if (!(button.fsStyle & TBSTYLE_SEP) && listed.insert(id).second) {
        commands.push_back({id, "toolbar button", {}, static_cast<int>(bar)});
      }
    }
  }
  return commands;
}

const std::map<uint32_t, Command>& CommandsById() {
  static const std::map<uint32_t, Command> byId = [] {
    std::map<uint32_t, Command> commands;
    for (const Command& command : AllCommands()) commands.emplace(command.id, command);
    return commands;
  }();
  return byId;
}

// What a user sees: the windows shown with their texts and places, the
// desktop picture as RGB rows, and the browsers started.
struct Seen {
  std::vector<std::string> windows;
  std::string picture;
  size_t launches = 0;
};

// The desktop's pixels that change on their own (the marching ants of a
// selection, a playing animation), each grown by a few pixels so that one
// step of the ants covers their whole outline.
using Restless = std::vector<bool>;
constexpr int kRestlessSpread = 3;
constexpr size_t kPixels = size_t{corvtest::kSessionWidth} * corvtest::kSessionHeight;

bool PixelDiffers(const Seen& a, const Seen& b, size_t pixel) {
  return std::memcmp(a.picture.data() + pixel * 3, b.picture.data() + pixel * 3, 3) != 0;
}

bool Differs(const Seen& a, const Seen& b, const Restless& restless) {
  if (a.windows != b.windows || a.launches != b.launches || a.picture.size() != b.picture.size()) return true;
  if (a.picture.size() != kPixels * 3) return false;
  for (size_t pixel = 0; pixel < kPixels; ++pixel) {
    if (!restless[pixel] && PixelDiffers(a, b, pixel)) return true;
  }
  return false;
}

void AddRestless(const Seen& a, const Seen& b, Restless& restless) {
  if (a.picture.size() != kPixels * 3 || b.picture.size() != kPixels * 3) return;
  for (int y = 0; y < corvtest::kSessionHeight; ++y) {
    for (int x = 0; x < corvtest::kSessionWidth; ++x) {
      if (!PixelDiffers(a, b, size_t(y) * corvtest::kSessionWidth + size_t(x))) continue;
      for (int ny = std::max(0, y - kRestlessSpread); ny <= std::min(corvtest::kSessionHeight - 1, y + kRestlessSpread); ++ny) {
        for (int nx = std::max(0, x - kRestlessSpread); nx <= std::min(corvtest::kSessionWidth - 1, x + kRestlessSpread); ++nx) {
          restless[size_t(ny) * corvtest::kSessionWidth + size_t(nx)] = true;
        }
      }
    }
  }
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The toolbar buttons sit in a row from the bar's left, a separator narrower.
constexpr int kButtonWidth = 23;
constexpr int kSeparatorWidth = 8;

class Session {
 public:
  explicit Session(int shard) : user_("command-routes-" + std::to_string(shard)) {}

  bool MakeFiles() {
    return corvtest::RunTool({"convert", "-delay", "20", "-size", "48x48", "xc:#dc2828", "xc:#28b43c", "xc:#283cdc",
                              animation_})
                   .exitCode == 0 &&
           corvtest::MakeFieldsPicture(bitmap_);
  }

  // The program running with the scene's document, as before the last
  // command, a box or dialog left open dismissed; started afresh when it
  // ended, the document closed or the scene differs. False when the scene
  // never showed.
  bool Ready(Scene scene, bool fresh) {
    if (!fresh && running_ && scene == scene_ && !user_.Corv().WaitForExit(std::chrono::seconds(0))) {
      for (int press = 0; press < 3 && corvtest::ShownBox(user_.Corv()); ++press) user_.Key(corvtest::kEscapeKey);
      user_.CloseMenus();
      if (!corvtest::ShownBox(user_.Corv()) && Showing()) return true;
    }
    running_ = false;
    user_.Forget();
    if (!user_.Start() || !user_.MoveToolHolderAside()) return false;
    for (const ListedWindow& window : user_.Windows()) {
      if (window.visible && window.className == "MDIClient") user_.MoveTo(window.left + 200, window.top + 200);
    }
    scene_ = scene;
    if (user_.Corv().Ask("drop " + (scene == Scene::kAnimation ? animation_ : bitmap_)) != "ok\n") return false;
    if (!user_.WaitUntil([&] { return Showing(); })) return false;
    if (scene == Scene::kAnimation) {
      ChooseByKeys(CommandsById().at(14012));  // a second layer
      ChooseByKeys(CommandsById().at(14165));  // the second frame
    }
    running_ = true;
    return true;
  }
  bool Showing() {
    const char* wanted = scene_ == Scene::kAnimation ? "Doc.Animation|frames.gif" : "Doc.Bitmap|fields.png";
    for (const ListedWindow& window : user_.Windows()) {
      if (window.visible && window.className + "|" + window.text == wanted) return true;
    }
    return false;
  }

  // What of the desktop changes on its own: the frame's timer steps the
  // ants every 100 ms, so six of its periods show whether anything moves.
  Restless RestlessSince(const Seen& before, const std::string& step) {
    Restless restless(kPixels, false);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until) {
      const Seen again = Look(step + "-still");
      if (again.picture != before.picture) {
        AddRestless(before, again, restless);
        break;
      }
    }
    return restless;
  }

  Seen Look(const std::string& step) {
    user_.Idle();
    Seen seen;
    const std::string path = (user_.OutputFolder() / (step + ".png")).string();
    if (user_.Corv().Ask("shot " + path) == "ok\n") seen.picture = corvtest::MagickBytes(path);
    // The memory and free-swap panes follow the program's memory and the
    // disk's free space, which change on their own.
    const DesktopPicture desktop(seen.picture);
    const std::vector<ScreenRect> panes = desktop.Whole() ? corvtest::StatusPanes(user_, desktop) : std::vector<ScreenRect>{};
    for (size_t pane = panes.size() < 2 ? panes.size() : panes.size() - 2; pane < panes.size(); ++pane) {
      for (int y = panes[pane].top; y < panes[pane].bottom; ++y) {
        const size_t row = (size_t(y) * corvtest::kSessionWidth + size_t(panes[pane].left)) * 3;
        seen.picture.replace(row, size_t(panes[pane].Width()) * 3, size_t(panes[pane].Width()) * 3, '\0');
      }
    }
    for (const ListedWindow& window : user_.Windows()) {
      if (!window.visible) continue;
      std::ostringstream line;
      line << window.className << '|' << window.text << '|' << window.left << ' ' << window.top << ' '
           << window.right << ' ' << window.bottom << '|' << window.enabled;
      seen.windows.push_back(line.str());
    }
    seen.launches = FileBytes((user_.Folders().Root() / "launches.log").string()).size();
    return seen;
  }

  // The items of the open popups with their states, the last opened first.
  std::string Menus() { return user_.Corv().Ask("menus"); }
  // The items of the item's popups with what a user reads of them: texts,
  // marks and grey, not the highlight that follows the keys and the mouse.
  std::string MarksOf(const Command& command) {
    OpenPopupOf(command);
    std::istringstream lines(Menus());
    user_.CloseMenus();
    std::ostringstream marks;
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      std::istringstream parts(line);
      for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
      if (fields.size() == 4) {
        const unsigned long state = std::stoul(fields[1], nullptr, 16) & (MFS_CHECKED | MFS_GRAYED);
        marks << fields[0] << '\t' << std::hex << state << std::dec << '\t' << fields[3] << '\n';
      } else {
        marks << line << '\n';
      }
    }
    return marks.str();
  }
  // The keys up to the item's popup, the menus then left open.
  void OpenPopupOf(const Command& command) {
    user_.Chord(corvtest::kAltKey, command.keys.front());
    for (size_t i = 1; i + 1 < command.keys.size(); ++i) user_.Key(command.keys[i]);
  }
  void ChooseByKeys(const Command& command, unsigned answer = corvtest::kEscapeKey) {
    OpenPopupOf(command);
    user_.Key(command.keys.back());
    for (int press = 0; press < 3 && corvtest::ShownBox(user_.Corv()); ++press) user_.Key(answer);
    user_.CloseMenus();
  }
  // The button's centre on its bar, found as the window that is as wide as
  // the bar's buttons and separators; nothing when the bar is not shown.
  std::optional<std::pair<int, int>> ButtonCentre(const Command& command) {
    const CommandBarDescription& bar = FixedToolbars()[static_cast<size_t>(command.bar)];
    int width = 0;
    int centre = 0;
    for (uint32_t i = 0; i < bar.buttonCount; ++i) {
      const bool separator = bar.buttons[i].fsStyle & TBSTYLE_SEP;
      if (static_cast<uint32_t>(bar.buttons[i].idCommand) == command.id && !separator) centre = width + kButtonWidth / 2;
      width += separator ? kSeparatorWidth : kButtonWidth;
    }
    for (const ListedWindow& window : user_.Windows()) {
      if (window.visible && window.className == "ToolbarWindow32" && window.right - window.left == width) {
        return std::pair{window.left + centre, (window.top + window.bottom) / 2};
      }
    }
    return std::nullopt;
  }
  // The button's centre, its bar first shown through View > Toolbars, which
  // lists the bars by title, when it is hidden.
  std::optional<std::pair<int, int>> ShownButtonCentre(const Command& command) {
    if (const auto centre = ButtonCentre(command)) return centre;
    char title[128] = {};
    LoadStringA(GetModuleHandleA(nullptr), FixedToolbars()[static_cast<size_t>(command.bar)].titleId, title,
                sizeof title);
    user_.Chord(corvtest::kAltKey, kViewMenu);
    user_.Key(kToolbarsItem);
    std::istringstream lines(Menus());
    int steps = 0;
    std::optional<int> at;
    for (std::string line; !at && std::getline(lines, line) && line != "end";) {
      if (line.rfind("popup ", 0) == 0) {
        if (steps > 0) break;  // past the bars' popup, the last opened
        continue;
      }
      std::vector<std::string> fields;
      std::istringstream parts(line);
      for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
      if (fields.size() < 4 || (std::stoul(fields[2], nullptr, 16) & MFT_SEPARATOR)) continue;
      if (fields[3] == title) at = steps;
      ++steps;
    }
    if (at) {
      for (int step = 0; step < *at; ++step) user_.Key(corvtest::kDownKey);
      user_.Key(corvtest::kReturn);
    }
    user_.CloseMenus();
    return ButtonCentre(command);
  }
  UserSession& User() { return user_; }

 private:
  UserSession user_;
  std::string animation_ = user_.File("frames.gif");
  std::string bitmap_ = user_.File("fields.png");
  Scene scene_ = Scene::kAnimation;
  bool running_ = false;
};

enum class Outcome { kSeen, kNothing, kGreyed, kLost };
constexpr auto kWorkerBound = std::chrono::seconds(4);

// The state bits of the item in a menu listing; nothing when it is not there.
std::optional<unsigned> ItemState(const std::string& menus, uint32_t id) {
  std::istringstream lines(menus);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(std::to_string(id) + "\t", 0) == 0) return std::stoul(line.substr(line.find('\t') + 1), nullptr, 16);
  }
  return std::nullopt;
}

// Chooses the command once its setup is done and tells what came of it.
Outcome Choose(Session& session, const Command& command, bool fresh) {
  const auto found = kSetups.find(command.id);
  const Setup setup = found == kSetups.end() ? Setup{} : found->second;
  if (!session.Ready(setup.scene, fresh)) return Outcome::kLost;
  for (uint32_t first : setup.first) session.ChooseByKeys(CommandsById().at(first), setup.answer);
  UserSession& user = session.User();
  const std::string step = std::to_string(command.id);
  std::string marksBefore;
  // The menu opened once first: a closing menu clears the status text.
  if (command.bar < 0) {
    marksBefore = session.MarksOf(command);
    const std::optional<unsigned> state = ItemState(marksBefore, command.id);
    if (!state) return Outcome::kLost;
    if (*state & MF_GRAYED) return Outcome::kGreyed;
  }
  std::optional<std::pair<int, int>> centre;
  if (command.bar >= 0 && !(centre = session.ShownButtonCentre(command))) return Outcome::kLost;
  const Seen before = session.Look(step + "-before");
  const Restless restless = session.RestlessSince(before, step);
  if (centre) {
    user.Click(centre->first, centre->second);
  } else {
    session.OpenPopupOf(command);
    user.Key(command.keys.back());
  }
  const auto lookedAt = [&](const char* when) {
    return user.Corv().WaitForExit(std::chrono::seconds(0)) || Differs(before, session.Look(step + when), restless);
  };
  if (lookedAt("-after")) return Outcome::kSeen;
  // A mark shows when the menu opens again.
  if (!centre && session.MarksOf(command) != marksBefore) return Outcome::kSeen;
  // What a command starts on a worker thread or a tool's own thread may show
  // after the frame is idle.
  const auto until = std::chrono::steady_clock::now() + kWorkerBound;
  while (std::chrono::steady_clock::now() < until) {
    if (lookedAt("-later")) return Outcome::kSeen;
  }
  return !centre && session.MarksOf(command) != marksBefore ? Outcome::kSeen : Outcome::kNothing;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "\n  " + name;
  return text;
}

TEST(CommandRoutesTest, EveryShortcutHasItsMenuItem) {
  std::set<uint32_t> inMenus;
  for (const Command& command : MenuCommands()) inMenus.insert(command.id);
  ASSERT_GT(inMenus.size(), 100u);
  for (uint32_t id : ShortcutCommands()) {
    EXPECT_TRUE(inMenus.count(id)) << id << " is a shortcut without a menu item, which this test chooses";
  }
  for (const auto& [id, setup] : kSetups) EXPECT_TRUE(CommandsById().count(id)) << id << " is set up but not shipped";
  for (const auto& [id, reason] : kNotJudged) EXPECT_TRUE(CommandsById().count(id)) << id << " is listed but not shipped";
}

class CommandRoutesShard : public testing::TestWithParam<int> {};

TEST_P(CommandRoutesShard, EachCommandReachesAHandlerOfTheFrame) {
  const std::vector<Command> all = AllCommands();
  const size_t first = all.size() * static_cast<size_t>(GetParam()) / kShards;
  const size_t last = all.size() * static_cast<size_t>(GetParam() + 1) / kShards;
  Session session(GetParam());
  ASSERT_TRUE(session.MakeFiles());
  std::vector<std::string> unhandled, greyed, lost;
  for (size_t at = first; at < last; ++at) {
    const Command& command = all[at];
    if (kNotJudged.count(command.id)) continue;
    Outcome outcome = Choose(session, command, false);
    // A state earlier commands left may hide what the command does.
    if (outcome != Outcome::kSeen) outcome = Choose(session, command, true);
    const std::string name = std::to_string(command.id) + " " + command.text;
    if (outcome == Outcome::kNothing) unhandled.push_back(name);
    if (outcome == Outcome::kGreyed) greyed.push_back(name);
    if (outcome == Outcome::kLost) lost.push_back(name);
  }
  EXPECT_TRUE(unhandled.empty()) << "chosen, these change nothing a user sees:" << Joined(unhandled);
  EXPECT_TRUE(greyed.empty()) << "greyed where they should act, so not tried:" << Joined(greyed);
  EXPECT_TRUE(lost.empty()) << "the scene, the item or its button never showed:" << Joined(lost);
}

INSTANTIATE_TEST_SUITE_P(Shards, CommandRoutesShard, testing::Range(0, kShards));

}  // namespace
