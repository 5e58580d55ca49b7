/*
 * Checks the table of command names against what refers to it: the menu bar, the accelerators and
 * the installed key file. NamedCommands turns the table into a map by id, CollectItems gathers the
 * ids and popup texts of the whole menu tree, and the tests compare the two in both directions. A
 * menu item must be a named command or a placeholder of a dynamic list, and a named command must
 * be on the menu bar once unless ReachedElsewhere excuses it. A new command therefore needs a
 * table row and either a menu item or an entry there.
 */
#include "app/commands/CommandNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "framework/core/base/CommonStrings.h"
#include "framework/core/keys/ShortcutKeys.h"
#include "app/tests/helpers/InstalledFiles.h"
#include "platform/win32.h"

namespace {

constexpr UINT kMenuBar = 129;
constexpr UINT kAccelerators = 128;

// Items whose texts and neighbours the program rebuilds at every opening:
// recent files, dock windows and pages, layer lists, plug-in lists, repeat.
const std::set<uint32_t> kDynamicPlaceholders = {57616, 28026, 28127, 9000,  10000, 14327, 14223,
                                                 14455, 16000, 16200, 16400, 16600, 16800, 17355};

// Named commands that the menu bar does not carry: shortcuts, toolbar
// buttons, the canvas and Current Colors menus, the variant menu bars, and
// the rows of the dynamic lists past their first item.
bool ReachedElsewhere(uint32_t id) {
  const std::set<uint32_t> single = {15089, 15090, 15091, 15936, 17343, 17344, 17345, 17346, 14961, 17349,
                                     17350, 17351, 17352, 17347, 17348, 14998, 14999, 15000, 15001, 15002,
                                     15003, 15004, 15005, 15011};
  // The lower bounds of the dynamic lists are exclusive because their first ids, such as 9000, do
  // stand on the menu as placeholders. So 9001 to 9009 are excused, but 9000 is not.
  return single.count(id) != 0 || (id >= 14017 && id <= 14032) || (id >= 17457 && id <= 17462) ||
         (id > 9000 && id <= 9009) || (id > 10000 && id <= 10009) || (id > 16800 && id <= 16809) ||
         (id >= 15029 && id <= 15088);
}

std::map<uint32_t, std::string> NamedCommands() {
  std::map<uint32_t, std::string> named;
  // An id that occurs twice would keep its last name; the first test rules that out by requiring
  // distinct ids.
  for (const CmdTableEntry* row = kCommandNames; row->command != kCmdTableEnd; ++row) named[row->command] = row->name;
  return named;
}

// Returns nothing because ASSERT_TRUE can be used only in a void function. The ids go into a
// multiset so that an item standing in two places can be noticed, and popups are recorded by text
// alone.
void CollectItems(HMENU menu, std::multiset<uint32_t>& ids, std::set<std::string>& popups) {
  for (int position = 0; position < GetMenuItemCount(menu); ++position) {
    char text[256] = {};
    // Set up afresh for each item, since GetMenuItemInfoA overwrites cch with the length of the
    // text it found.
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof text;
    ASSERT_TRUE(GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info));
    if (info.hSubMenu) {
      popups.insert(text);
      CollectItems(info.hSubMenu, ids, popups);
    } else if ((info.fType & MFT_SEPARATOR) == 0) {
      ids.insert(info.wID);
    }
  }
}

TEST(CommandNames, TableRowsAreDistinctAndEndWithTheEndRow) {
  std::set<std::string> names;
  std::set<uint32_t> ids;
  // Declared outside the loop because the end row itself is checked afterwards.
  const CmdTableEntry* row = kCommandNames;
  for (; row->command != kCmdTableEnd; ++row) {
    EXPECT_TRUE(names.insert(row->name).second) << row->name;
    EXPECT_TRUE(ids.insert(row->command).second) << row->name;
    const bool caret = row->command >= 14017 && row->command <= 14032;
    EXPECT_EQ(row->flags, caret ? 1u : 0u) << row->name;
  }
  EXPECT_STREQ(row->name, "");
  EXPECT_EQ(std::string(kCommandNames[0].name), "FileNew");

  CmdTarget target;
  target.SetCommandTable(kCommandNames);
  // ids was filled from the rows before the end row, so the target must not count that row as a
  // command.
  EXPECT_EQ(target.GetCommandCount(), ids.size());
  // Samples from the numbered runs catch a shift by one. FilterRepeat10 is 16800 + 9, whereas
  // ToolSelectSelectionTool9 is 10000 + 9, so the number in a name is not the same offset in every
  // list.
  for (const auto& [name, id] : std::map<std::string, uint32_t>{{"EditCursorLButtonToggleSubtract", 14032},
                                                                 {"ToolSelectSelectionTool9", 10009},
                                                                 {"FilterRepeat10", 16809},
                                                                 {"Swatches10ToBackgroundColor", 15088},
                                                                 {"SwatchesOutlineColorTo1", 15029},
                                                                 {"HelpAbout", 57664}}) {
    const CmdTableEntry* found = target.FindCommand(name.c_str());
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(found->command, id) << name;
  }
}

TEST(CommandNames, MenuBarHoldsEveryNamedCommandAndOnlyThoseOrPlaceholders) {
  HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMenuBar));
  ASSERT_TRUE(bar);
  std::multiset<uint32_t> ids;
  std::set<std::string> popups;
  CollectItems(bar, ids, popups);
  const std::map<uint32_t, std::string> named = NamedCommands();

  // Copied into a set so that each id is visited once, while the multiset still tells how often it
  // occurs.
  for (uint32_t id : std::set<uint32_t>(ids.begin(), ids.end())) {
    EXPECT_TRUE(named.count(id) != 0 || kDynamicPlaceholders.count(id) != 0) << "unnamed item " << id;
    EXPECT_EQ(ids.count(id), 1u) << "item " << id << " is on the menu bar more than once";
  }
  for (uint32_t id : kDynamicPlaceholders) EXPECT_EQ(ids.count(id), 1u) << "placeholder " << id;
  for (const auto& [id, name] : named) {
    if (!ReachedElsewhere(id)) {
      EXPECT_EQ(ids.count(id), 1u) << name << " is not on the menu bar";
    }
  }
  // The framework finds the window list's menu by this text.
  EXPECT_EQ(popups.count("&Window"), 1u);
  // The ampersands are part of the stored texts, so moving a mnemonic in the menu resource also
  // needs a change here.
  for (const char* list : {"Dr&aw Tools", "&Selection Tools", "&Effects", "&Color Adjustments", "&Deformations",
                           "&Render", "&Modify", "&Toolbars", "&Pages"}) {
    EXPECT_EQ(popups.count(list), 1u) << list;
  }
  DestroyMenu(bar);
}

TEST(CommandNames, AcceleratorsRunNamedCommands) {
  const HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kAccelerators), RT_ACCELERATOR);
  ASSERT_TRUE(found);
  // Rows of four words: flags, key, command, padding.
  const auto* words = static_cast<const WORD*>(LockResource(LoadResource(module, found)));
  // Four words of two bytes make a row of 8 bytes, with the command in its third word: row 0 has
  // it at index 2, row 1 at index 6.
  const DWORD rows = SizeofResource(module, found) / 8;
  // Without this an empty table would pass, since the loop below would check nothing.
  ASSERT_GT(rows, 0u);
  const std::map<uint32_t, std::string> named = NamedCommands();
  for (DWORD i = 0; i < rows; ++i) EXPECT_EQ(named.count(words[i * 4 + 2]), 1u) << words[i * 4 + 2];
  EXPECT_TRUE(LoadAcceleratorsA(module, MAKEINTRESOURCEA(kAccelerators)));
}

TEST(CommandNames, EveryLineOfTheInstalledKeyFileNamesACommand) {
  CommonStrings::Module().Load(GetModuleHandleA(nullptr));
  const std::string path = InstalledFile("Corv.key");
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  int shortcuts = 0;
  std::set<std::string> keys;
  for (std::string line; std::getline(in, line);) {
    // Lines that do not begin with '<' bind nothing and are not counted.
    if (line.empty() || line[0] != '<') continue;
    ++shortcuts;
    // Compares the part before '>', so two lines beginning with <X> clash whatever follows the
    // key.
    EXPECT_TRUE(keys.insert(line.substr(0, line.find('>'))).second) << "bound twice: " << line;
  }
  CmdTarget target;
  target.SetCommandTable(kCommandNames);
  ShortcutKeys shortcutKeys;
  shortcutKeys.SetCmdTarget(&target);
  ASSERT_EQ(shortcutKeys.LoadFile(path.c_str()), 0u);
  EXPECT_GT(shortcuts, 20);
  // The count of lines above is made without the parser, so a binding that LoadFile drops without
  // reporting an error leaves the two numbers unequal.
  EXPECT_EQ(shortcutKeys.GetCount(), shortcuts) << "a line of the key file does not parse";
}

}  // namespace
