// The brushes' page: the size page (width, height, opacity, density, step,
// the size lock) embedded above the rotation and hardness.
#pragma once

#include "pluginhost/contract/IHostUI.h"
#include "plugins/server/objects/PluginPage.h"

// Null when it cannot be allocated.
PluginPage* MakeBrushPage(IHostUI* site);
