// What the main frame needs to make one of its command bars: which kind of
// bar, its title, dock site, initial position and visibility and, for the
// fixed toolbars, the bitmap and button table.
#pragma once

#include <cstdint>

#include "platform/commctrl_bars.h"

enum class CommandBarKind : uint32_t {
  // A toolbar with a fixed button table.
  Fixed = 0,
  // A toolbar of plug-in buttons, one per plug-in of a category.
  DrawTools = 1,
  SelectionTools = 2,
  // The recently used filters.
  Filters = 3,
  CurrentColors = 4,
};

struct CommandBarDescription {
  // Window styles of every bar's toolbar control.
  static constexpr uint32_t kControlStyle = 0x40010b4e;

  uint32_t titleId = 0;
  // kSiteTop, kSiteLeft or kSiteBottom of the docking system.
  uint32_t site = 0;
  int32_t column = 0;
  int32_t row = 0;
  bool shown = false;
  // Fixed toolbars: 16 x 16 images of the bitmap resource.
  uint32_t bitmapId = 0;
  uint32_t imageCount = 0;
  const TBBUTTON* buttons = nullptr;
  uint32_t buttonCount = 0;
  // Plug-in toolbars: the catalogue category and the first button's command.
  uint32_t pluginCategory = 0;
  uint32_t firstCommand = 0;
};
