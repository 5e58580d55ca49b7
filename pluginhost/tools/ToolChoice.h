// Which tool, brush, outline and fill filter are chosen, as catalogue
// indices with their kept instances: the main frame's current choice and the
// base of the tool set that freezes it.
#pragma once

#include <cstdint>

#include "framework/core/base/RefObject.h"
#include "pluginhost/contract/IColorFilter.h"
#include "pluginhost/contract/IPixelFilter.h"
#include "pluginhost/contract/ITool.h"
#include "pluginhost/tools/PluginRef.h"

class ToolChoice : public RefObject {
 public:
  static constexpr int32_t kNone = -1;

  int32_t tool = kNone;
  int32_t outlineFilter = kNone;
  int32_t fillFilter = kNone;
  int32_t brush = kNone;
  // The category bit in which the tool was chosen: 0x100 draw, 0x200 select, 0x400 path.
  uint32_t toolMode = 0;
  PluginRef<ITool> toolInstance;
  PluginRef<IPixelFilter> brushInstance;
  PluginRef<IColorFilter> outlineInstance;
  PluginRef<IColorFilter> fillInstance;
};
