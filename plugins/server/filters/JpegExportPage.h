// The JPEG export's settings page (template 103): the quality on a slider
// with its percentage beside it, and sequential or progressive encoding.
#pragma once

#include "pluginhost/contract/IHostUI.h"
#include "plugins/server/objects/PluginPage.h"

enum JpegPageControl : int {
  kJpegSequentialButton = 1014,
  kJpegProgressiveButton = 1015,
  kJpegQualitySlider = 1057,
  kJpegQualityText = 1160,
};

// Null when it cannot be allocated.
PluginPage* MakeJpegExportPage(IHostUI* site);
