/*
 * Runs CommandUI against a real menu bar loaded from the module's resources, with a scripted
 * source in place of the application. A test fills the source, calls UpdateMenu on the bar and
 * reads the items back through the Win32 menu functions as id, text, marks and radio type. Most
 * updates are repeated on the same bar, since the lists must replace their earlier items and not
 * add to them. The last test skips the menus and asks for states directly.
 */
#include "app/commands/CommandUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/base/CommonStrings.h"
#include "platform/win32.h"

namespace {

// Each call loads a separate menu that belongs to the caller. It is attached to no window, so it
// has to be released with DestroyMenu.
HMENU MenuBar() { return LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(129)); }

// The top-level popup whose text is given, or one of its submenus.
HMENU Popup(HMENU menu, std::initializer_list<const char*> path) {
  // Goes down one level for each text, matching it exactly, ampersands included. If a text is not
  // found the menu becomes null, GetMenuItemCount then gives -1, and the remaining steps end with
  // null too.
  for (const char* wanted : path) {
    HMENU found{};
    for (int position = 0; position < GetMenuItemCount(menu) && !found; ++position) {
      char text[128] = {};
      GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
      if (std::string(text) == wanted) found = GetSubMenu(menu, position);
    }
    menu = found;
  }
  return menu;
}

struct Item {
  UINT id;
  std::string text;
  UINT state;
  bool radio;
  // Memberwise equality lets a test compare a whole list at once, so surplus or misplaced items
  // fail as well.
  bool operator==(const Item&) const = default;
};

// Picks items by id and not by position, because a popup also holds fixed commands around the
// generated list. Both ends of the range count, and the menu's order is kept.
std::vector<Item> Items(HMENU popup, uint32_t first, uint32_t last) {
  std::vector<Item> items;
  for (int position = 0; position < GetMenuItemCount(popup); ++position) {
    char text[256] = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
    info.dwTypeData = text;
    // GetMenuItemInfoA replaces cch with the length of the text, so the structure is set up again
    // for each item.
    info.cch = sizeof text;
    GetMenuItemInfoA(popup, static_cast<UINT>(position), TRUE, &info);
    if (info.wID >= first && info.wID <= last) {
      // Other state bits, such as the highlight, are masked out so that they cannot upset the
      // comparison.
      items.push_back({info.wID, text, info.fState & (MFS_GRAYED | MFS_CHECKED), (info.fType & MFT_RADIOCHECK) != 0});
    }
  }
  return items;
}

class SourceDouble : public CommandUISource {
 public:
  void Snapshot(CommandContext& c) override { c = context; }
  // Answers for one id only. For others it returns false and leaves the state untouched, and the
  // query then ends in kStateNoAnswer.
  bool OptionState(uint32_t id, int32_t& state) override {
    if (id != 15913) return false;
    state = kStateEnabled | kStateChecked | kStateRadio;
    return true;
  }
  String UndoText() override { return undo; }
  String RedoText() override { return ""; }
  std::vector<LayerMenuItem> LayerItems(const LayerMenuList&) override { return layers; }
  std::vector<PluginMenuItem> PluginItems(const PluginMenuList& list) override {
    // Only the list that starts at 16000 gets plugins, so the draw tools list stays empty and
    // shows its placeholder.
    return list.first == 16000 ? effects : std::vector<PluginMenuItem>{};
  }
  std::vector<RepeatMenuItem> RepeatItems() override { return repeats; }
  void RefreshOnTick(uint32_t periodic) override { ticks.push_back(periodic); }

  CommandContext context;
  String undo;
  std::vector<LayerMenuItem> layers;
  std::vector<PluginMenuItem> effects;
  std::vector<RepeatMenuItem> repeats;
  std::vector<uint32_t> ticks;
};

class DynamicMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    CommonStrings::Module().Load(GetModuleHandleA(nullptr));
    bar = MenuBar();
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(bar);
    source.context.hasDocument = true;
    source.context.kind = 2;
  }
  void TearDown() override { DestroyMenu(bar); }

  HMENU bar{};
  SourceDouble source;
  // Declared after the source it is given, so it is built after it and destroyed before it.
  CommandUI ui{source};
};

TEST_F(DynamicMenus, LayerListsShowTheTopLayerFirstAndStopAtIndex100) {
  // Runs from 119 down to 0, the top layer first. Testing before the decrement keeps the unsigned
  // index from wrapping in the body.
  for (uint32_t index = 120; index-- > 0;) {
    source.layers.push_back({index, String("Layer ") + String(std::to_string(index).c_str()), index == 7});
  }
  ui.UpdateMenu(bar);
  const std::vector<Item> items = Items(Popup(bar, {"&Layer"}), 14327, 14427);
  ASSERT_EQ(items.size(), 101u);
  EXPECT_EQ(items.front(), (Item{14427, "Layer 100", 0, true}));
  EXPECT_EQ(items.back(), (Item{14327, "Layer 0", 0, true}));
  // Ids follow the layer index and positions run the other way: layer 7 has id 14327 + 7 = 14334
  // and stands at position 100 - 7 = 93.
  EXPECT_EQ(items[100 - 7], (Item{14334, "Layer 7", MFS_CHECKED, true}));
  const std::vector<Item> shown = Items(Popup(bar, {"&Layer", "&View"}), 14223, 14323);
  ASSERT_EQ(shown.size(), 101u);
  EXPECT_FALSE(shown.front().radio) << "the shown list has check items";

  // Opened again without a document: one greyed item.
  source.layers.clear();
  ui.UpdateMenu(bar);
  EXPECT_EQ(Items(Popup(bar, {"&Layer"}), 14327, 14427), (std::vector<Item>{{14327, "No Layers", MFS_GRAYED, false}}));
}

TEST_F(DynamicMenus, PluginListsKeepTheirIdsAcrossGapsAndSayWhenEmpty) {
  ui.UpdateMenu(bar);
  EXPECT_EQ(Items(Popup(bar, {"F&ilter", "&Effects"}), 16000, 16199),
            (std::vector<Item>{{16000, "No Effect Plugins", MFS_GRAYED, false}}));

  // The middle entry is not listed but still uses up its number, so Emboss keeps index 2 and id
  // 16002.
  source.effects = {{true, "Blur", false}, {false, "", false}, {true, "Emboss", true}};
  ui.UpdateMenu(bar);
  EXPECT_EQ(Items(Popup(bar, {"F&ilter", "&Effects"}), 16000, 16199),
            (std::vector<Item>{{16000, "Blur...", 0, true}, {16002, "Emboss...", MFS_CHECKED, true}}));
  source.context.busy = true;
  ui.UpdateMenu(bar);
  EXPECT_EQ(Items(Popup(bar, {"F&ilter", "&Effects"}), 16000, 16199),
            (std::vector<Item>{{16000, "Blur...", MFS_GRAYED, true}, {16002, "Emboss...", MFS_GRAYED | MFS_CHECKED, true}}))
      << "a busy document greys the filters but keeps the current one's mark";
  EXPECT_EQ(Items(Popup(bar, {"&Edit", "Dr&aw Tools"}), 9000, 9999),
            (std::vector<Item>{{9000, "No draw tools", MFS_GRAYED, false}}));
}

TEST_F(DynamicMenus, RepeatItemsAndUndoTexts) {
  // Entry 1 is left out of the menu and its id 16801 stays unused; the last flag adds the
  // "(varying)" suffix.
  source.repeats = {{true, "Blur", false}, {false, "Gone", false}, {true, "Noise", true}};
  source.context.recentFilters = 3;
  source.undo = "Brush";
  ui.UpdateMenu(bar);
  EXPECT_EQ(Items(Popup(bar, {"F&ilter"}), 16800, 16999),
            (std::vector<Item>{{16800, "Repeat Blur", 0, false}, {16802, "Repeat Noise (varying)", 0, false}}));
  const std::vector<Item> undo = Items(Popup(bar, {"&Edit"}), 57643, 57644);
  ASSERT_EQ(undo.size(), 2u);
  // The items keep their mnemonics and the shortcut, update after update.
  EXPECT_EQ(undo[0].text, "&Undo Brush\tCtrl-Z");
  EXPECT_EQ(undo[1].text, "Can't &redo");
  source.undo = "";
  ui.UpdateMenu(bar);
  EXPECT_EQ(Items(Popup(bar, {"&Edit"}), 57643, 57643)[0].text, "Can't &undo\tCtrl-Z");

  // The three repeats and their count are still set, so the kind alone must bring up the
  // placeholder.
  source.context.kind = 0;  // no picture document
  ui.UpdateMenu(bar);
  EXPECT_EQ(Items(Popup(bar, {"F&ilter"}), 16800, 16999),
            (std::vector<Item>{{16800, "No Last Filter", MFS_GRAYED, false}}));
}

TEST_F(DynamicMenus, StatesComeFromTheTableThenFromTheOptionItems) {
  source.context.frameCount = 2;
  EXPECT_EQ(ui.QueryState(14158, 0), kStateEnabled) << "Delete Frames";
  source.context.frameCount = 1;
  EXPECT_EQ(ui.QueryState(14158, 1), 0);
  EXPECT_EQ(ui.QueryState(15913, 0), kStateEnabled | kStateChecked | kStateRadio);
  EXPECT_EQ(ui.QueryState(15095, 0), kStateNoAnswer);
  source.context.closePending = true;
  // The same id and second argument gave a checked state above, so the answer has to be worked out
  // from the current context.
  EXPECT_EQ(ui.QueryState(15913, 0), 0) << "a pending close greys the option items too";
  ui.OnTick(1);
  EXPECT_EQ(source.ticks, std::vector<uint32_t>{1});
}

}  // namespace
