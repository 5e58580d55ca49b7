/*
 * Walks the plug-in catalogue with its Next cursor and turns the entries of one category into
 * catalogue indices, names and menu items. NthMenuPlugin finds an entry by position,
 * GetPluginMenuName builds on it, and MenuPluginItems lists the whole category. Both walks pass
 * Next the same category and kind filter, so a position means the same entry in each while the
 * catalogue stays unchanged.
 */
#include "app/commands/PluginMenuItems.h"

#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/PluginInterfaces.h"

namespace {

// Bitmaps and animations.
constexpr uint32_t kPictureKinds = 3;

// The entry's name for the category; false when the plug-in does not tell.
bool EntryName(IPlugin& instance, uint32_t category, String& name) {
  PluginNames names{};
  names.Clear();
  if (FAILED(instance.GetNames(&names))) return false;
  // The buffer is zeroed and one byte longer than the limit passed to the conversion.
  char text[MAX_PATH + 1] = {};
  WideToMultiByte(text, names.NameFor(category), MAX_PATH);
  name = text;
  return true;
}

}  // namespace

Status NthMenuPlugin(const PluginCatalog& catalog, uint32_t n, uint32_t category, int32_t& index) {
  int32_t cursor = PluginCatalog::kNoEntry;
  IPlugin* instance = nullptr;
  for (uint32_t i = 0; catalog.Next(&cursor, category, kPictureKinds, &instance) == kStatusOk; ++i) {
    // Only the cursor is needed, so the reference from Next is released before either way out.
    instance->Release();
    if (i == n) {
      index = cursor;
      return kStatusOk;
    }
  }
  index = PluginCatalog::kNoEntry;
  return kStatusFailed;
}

Status GetPluginMenuName(const PluginCatalog& catalog, uint32_t n, uint32_t category, String& name) {
  name.Empty();
  int32_t index = PluginCatalog::kNoEntry;
  if (NthMenuPlugin(catalog, n, category, index) != kStatusOk) return kStatusFailed;
  if (!EntryName(*catalog.entry(index)->instance, category, name)) return kStatusFailed;
  return name.IsEmpty() ? kStatusFailed : kStatusOk;
}

std::vector<PluginMenuItem> MenuPluginItems(const PluginCatalog& catalog, const PluginMenuList& list,
                                            int32_t currentTool, uint32_t toolCategory) {
  std::vector<PluginMenuItem> items;
  int32_t cursor = PluginCatalog::kNoEntry;
  IPlugin* instance = nullptr;
  while (catalog.Next(&cursor, list.category, kPictureKinds, &instance) == kStatusOk) {
    PluginMenuItem item;
    // An entry without a name still gets an item, which keeps later positions in step with
    // NthMenuPlugin.
    item.named = EntryName(*instance, list.category, item.text);
    instance->Release();
    item.current = cursor == currentTool && toolCategory == list.category;
    items.push_back(item);
  }
  return items;
}
