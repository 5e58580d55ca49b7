// The names a plug-in reports through IPlugin::GetNames.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/PluginCategory.h"

struct PluginNames {
  static constexpr size_t kNameLength = 100;

  // Display name, then the tool's names in its draw, select and path roles.
  WCHAR names[4][kNameLength];
  uint32_t words[3];

  void Clear() {
    for (auto& name : names) {
      for (WCHAR& c : name) c = 0;
    }
    words[0] = 1;
    words[1] = 0;
    words[2] = 0;
  }

  // The name a catalogue entry shows when it serves in this category.
  const WCHAR* NameFor(uint32_t category) const {
    switch (category) {
      case kCategoryTool: return names[1];
      case kCategorySelection: return names[2];
      case kCategoryPath: return names[3];
      default: return names[0];
    }
  }
};
static_assert(sizeof(PluginNames) == 812);
static_assert(offsetof(PluginNames, words) == 800);
