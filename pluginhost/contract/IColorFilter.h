// Outline and fill filters and the four filter menus.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/FilterBlock.h"
#include "pluginhost/contract/IDrawSurface.h"
#include "pluginhost/contract/IPlugin.h"

enum ColorFilterRole : uint32_t {
  kColorFilterOutline = 0,
  kColorFilterFill = 1,
};

class IColorFilter : public IPluginSettings {
 public:
  // Fills the block's area and commits it through the surface with its merge code.
  virtual HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) = 0;
};
