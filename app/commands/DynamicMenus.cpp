/*
 * Rewrites the changing parts of a popup: the layer, plug-in and repeat lists and the undo and
 * redo texts. A list is recognised by its first id among the popup's own items; its whole id range
 * is then removed and filled again from the vector passed in. An item's id is the first id plus an
 * index, which lets a chosen id be traced back to its entry. An empty list gets one greyed
 * placeholder under the first id, so the next rebuild can find it again.
 */
#include "app/commands/DynamicMenus.h"

#include <cctype>
#include <string>

#include "platform/win32.h"

// The ranges must not overlap, as the id alone tells which list an item belongs to. CommandState
// repeats 16000 to 16799 and 17355 to 17455 as literals, so a range changed here has to be changed
// there too.
const PluginMenuList kPluginMenus[7] = {
    {9000, 9999, 0x100, 5229, false},        // draw tools
    {10000, 10999, 0x200, 5230, false},      // selection tools
    {16000, 16199, 0x8000, 5427, true},      // effects
    {16200, 16399, 0x20000, 5428, true},     // colour adjustments
    {16400, 16599, 0x10000, 5429, true},     // deformations
    {16600, 16799, 0x4000, 5430, true},      // render
    {17355, 17455, 0x200000, 5564, true},    // selection modifiers
};

namespace {

constexpr UINT kNoLayersText = 5189;
constexpr UINT kNoLastFilterText = 5432;
constexpr UINT kRepeatText = 5433;
constexpr UINT kRepeatVaryingText = 5434;
constexpr UINT kUndoText = 5240;
constexpr UINT kCantUndoText = 5241;
constexpr UINT kRedoText = 5242;
constexpr UINT kCantRedoText = 5243;
constexpr UINT kEllipsisText = 28247;
constexpr UINT kUndoId = 57643;
constexpr UINT kRedoId = 57644;
constexpr int kLayerNameLength = 39;
constexpr int kPluginNameLength = 100;

// An item of the popup itself, not of its submenus.
bool HasItem(HMENU popup, UINT id) {
  for (int position = 0; position < GetMenuItemCount(popup); ++position) {
    // Submenus are ruled out explicitly, and the search goes by position because a lookup by
    // command id would also descend into them.
    if (GetMenuItemID(popup, position) == id && GetSubMenu(popup, position) == HMENU{}) return true;
  }
  return false;
}

// Removes every item of the range; true when one was there.
bool RemoveRange(HMENU popup, uint32_t first, uint32_t last) {
  bool removed = false;
  // Runs from the end, because a removal shifts the later items down and a forward loop would skip
  // the one after it.
  for (int position = GetMenuItemCount(popup) - 1; position >= 0; --position) {
    const UINT id = GetMenuItemID(popup, position);
    if (id >= first && id <= last && GetSubMenu(popup, position) == HMENU{}) {
      RemoveMenu(popup, static_cast<UINT>(position), MF_BYPOSITION);
      removed = true;
    }
  }
  return removed;
}

String Loaded(UINT id) {
  String text;
  text.LoadString(id);
  return text;
}

void Insert(HMENU popup, UINT position, UINT id, const String& text, UINT state, bool radio) {
  MENUITEMINFOA item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
  item.fType = radio ? MFT_RADIOCHECK : 0;
  item.fState = state;
  item.wID = id;
  // The cast only satisfies the structure's type; Windows copies the string, so the text may be a
  // temporary.
  item.dwTypeData = const_cast<char*>(text.c_str());
  InsertMenuItemA(popup, position, TRUE, &item);
}

void Append(HMENU popup, UINT id, const String& text, UINT state, bool radio) {
  Insert(popup, static_cast<UINT>(GetMenuItemCount(popup)), id, text, state, radio);
}

// A text that replaces an item's keeps the item's mnemonic letter (where the
// new text has it) and its shortcut after the tab, so the item can still be
// chosen from the keyboard and shows its key.
std::string KeepMnemonicAndShortcut(const std::string& old, std::string text) {
  const size_t tab = old.find('\t');
  const std::string label = old.substr(0, tab);
  char mnemonic = 0;
  for (size_t i = 0; i + 1 < label.size() && !mnemonic; ++i) {
    if (label[i] != '&') continue;
    // A doubled ampersand is a literal one, so both characters are passed over.
    if (label[i + 1] == '&') {
      ++i;
    } else {
      mnemonic = static_cast<char>(std::tolower(static_cast<unsigned char>(label[i + 1])));
    }
  }
  for (size_t i = 0; mnemonic && i < text.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != mnemonic) continue;
    text.insert(i, 1, '&');
    break;
  }
  // The old tail is taken from the tab onwards, so the tab itself is kept.
  return tab == std::string::npos ? text : text + old.substr(tab);
}

void ReplaceText(HMENU popup, UINT id, const String& replacement) {
  // The buffer starts zeroed, so if no text is read the replacement is used unchanged. An old text
  // of more than 255 characters is cut.
  char old[256] = {};
  GetMenuStringA(popup, id, old, sizeof old, MF_BYCOMMAND);
  const std::string text = KeepMnemonicAndShortcut(old, replacement.c_str());
  MENUITEMINFOA item{};
  item.cbSize = sizeof item;
  // Only the string is set, so the item's id, check and enabled state stay as they were.
  item.fMask = MIIM_STRING;
  item.dwTypeData = const_cast<char*>(text.c_str());
  SetMenuItemInfoA(popup, id, FALSE, &item);
}

}  // namespace

// False means that this popup does not hold the list; true means that it does.
bool RebuildLayerList(HMENU popup, const LayerMenuList& list, const std::vector<LayerMenuItem>& layers) {
  if (!HasItem(popup, list.first)) return false;
  if (!RemoveRange(popup, list.first, list.last)) return true;
  if (layers.empty()) {
    Append(popup, list.first, Loaded(kNoLayersText), MFS_GRAYED, false);
    return true;
  }
  for (const LayerMenuItem& layer : layers) {
    // An index past the range is left out, as its id would belong to another command.
    if (layer.index > list.last - list.first) continue;
    // The id follows the layer's index and not its place in the vector, so index 3 gets the first
    // id plus 3 wherever it is listed.
    Append(popup, list.first + layer.index, layer.name.Left(kLayerNameLength), layer.checked ? MFS_CHECKED : 0,
           list.radio);
  }
  return true;
}

// Items go in from the top of the popup, which leaves its fixed items below them; the layer and
// repeat lists are appended at the end instead.
bool RebuildPluginList(HMENU popup, const PluginMenuList& list, const std::vector<PluginMenuItem>& plugins) {
  if (!HasItem(popup, list.first)) return false;
  if (!RemoveRange(popup, list.first, list.last)) return true;
  const String ellipsis = list.ellipsis ? Loaded(kEllipsisText) : String();
  UINT position = 0;
  for (size_t i = 0; i < plugins.size(); ++i) {
    const uint32_t id = list.first + static_cast<uint32_t>(i);
    // An unnamed plug-in uses up an id but no position: if the second of three effects is unnamed,
    // the others get 16000 and 16002 at positions 0 and 1.
    if (!plugins[i].named || id > list.last) continue;
    // The name is cut before the ellipsis is added, so a long name cannot push the ellipsis off.
    Insert(popup, position++, id, plugins[i].text.Left(kPluginNameLength) + ellipsis,
           plugins[i].current ? MFS_CHECKED : 0, true);
  }
  if (plugins.empty()) Insert(popup, 0, list.first, Loaded(list.emptyText), MFS_GRAYED, false);
  return true;
}

bool RebuildRepeatList(HMENU popup, bool pictureDocument, const std::vector<RepeatMenuItem>& filters) {
  if (!HasItem(popup, kRepeatFirst)) return false;
  if (!RemoveRange(popup, kRepeatFirst, kRepeatLast)) return true;
  if (!pictureDocument || filters.empty()) {
    Append(popup, kRepeatFirst, Loaded(kNoLastFilterText), MFS_GRAYED, false);
    return true;
  }
  for (size_t k = 0; k < filters.size(); ++k) {
    const uint32_t id = kRepeatFirst + static_cast<uint32_t>(k);
    // A filter that was not found keeps its number, so the ids after it still match their places
    // in the vector.
    if (!filters[k].found || id > kRepeatLast) continue;
    String text;
    text.Format(Loaded(filters[k].vary ? kRepeatVaryingText : kRepeatText), filters[k].displayName);
    Append(popup, id, text, 0, false);
  }
  return true;
}

// The names are held by reference and used only within this call. An empty name selects the text
// without a name; otherwise the name is formatted into the loaded text.
void SetUndoRedoTexts(HMENU popup, const String& undoText, const String& redoText) {
  struct Item {
    UINT id;
    const String& name;
    UINT withName;
    UINT without;
  };
  for (const Item& item : {Item{kUndoId, undoText, kUndoText, kCantUndoText},
                           Item{kRedoId, redoText, kRedoText, kCantRedoText}}) {
    // ReplaceText looks the item up by command id, which would reach into submenus, so this check
    // limits the change to the popup that holds the item.
    if (!HasItem(popup, item.id)) continue;
    String text;
    if (item.name.IsEmpty()) {
      text = Loaded(item.without);
    } else {
      text.Format(Loaded(item.withName), item.name);
    }
    ReplaceText(popup, item.id, text);
  }
}
