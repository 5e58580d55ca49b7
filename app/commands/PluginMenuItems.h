// The catalogue as the plug-in menus list it: the entries of a category that
// a bitmap or an animation can use, counted from 0 in catalogue order, so
// that item n always opens and names the entry it shows.
#pragma once

#include <cstdint>
#include <vector>

#include "app/commands/DynamicMenus.h"
#include "framework/core/base/String.h"
#include "imaging/base/Status.h"

class PluginCatalog;

// The catalogue index of the category's n-th entry; kStatusFailed when there is none.
Status NthMenuPlugin(const PluginCatalog& catalog, uint32_t n, uint32_t category, int32_t& index);

// The name of the n-th entry as its menu item shows it; kStatusFailed when
// there is none or the name is empty.
Status GetPluginMenuName(const PluginCatalog& catalog, uint32_t n, uint32_t category, String& name);

// One item per entry of the list's category; the current tool's entry is
// checked when it was chosen in the list's category.
std::vector<PluginMenuItem> MenuPluginItems(const PluginCatalog& catalog, const PluginMenuList& list,
                                            int32_t currentTool, uint32_t toolCategory);
