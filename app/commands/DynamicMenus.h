// The menu parts rebuilt every time a menu opens: the layer lists, the tool
// and plug-in lists by category, the "Repeat" items and the Undo and Redo
// texts. Each rebuild finds its popup by the list's first id and leaves any
// other popup alone.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/String.h"
#include "platform/types.h"

// A layer as its list shows it; the lists run from the top layer down.
struct LayerMenuItem {
  uint32_t index = 0;
  String name;
  bool checked = false;
};

struct LayerMenuList {
  uint32_t first;
  uint32_t last;
  bool radio;
};
constexpr LayerMenuList kLayerListMenu{14327, 14427, true};
constexpr LayerMenuList kShownListMenu{14223, 14323, false};
constexpr LayerMenuList kExclusiveListMenu{14455, 14555, false};

// Without layers (no active picture document) the list is one greyed item.
// False when the popup is not the list's.
bool RebuildLayerList(HMENU popup, const LayerMenuList& list, const std::vector<LayerMenuItem>& layers);

// A plug-in of the list's category in catalogue order; one whose names could
// not be read keeps its place (its id) but gets no item.
struct PluginMenuItem {
  bool named = false;
  String text;
  bool current = false;
};

struct PluginMenuList {
  uint32_t first;
  uint32_t last;
  uint32_t category;
  UINT emptyText;
  bool ellipsis;
};
extern const PluginMenuList kPluginMenus[7];

bool RebuildPluginList(HMENU popup, const PluginMenuList& list, const std::vector<PluginMenuItem>& plugins);

// A recent filter whose plug-in is still in the catalogue.
struct RepeatMenuItem {
  bool found = false;
  String displayName;
  bool vary = false;
};
constexpr uint32_t kRepeatFirst = 16800;
constexpr uint32_t kRepeatLast = 16999;
bool RebuildRepeatList(HMENU popup, bool pictureDocument, const std::vector<RepeatMenuItem>& filters);

// The Undo and Redo items' texts from the active document's step names.
void SetUndoRedoTexts(HMENU popup, const String& undoText, const String& redoText);
