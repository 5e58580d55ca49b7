// An export page whose two radio buttons choose one integer value: the first
// button stands for 0, the second for 1. The site hears of every change the
// user makes and of every load, never of the page setting its own buttons.
#pragma once

#include <cstdint>

#include "pluginhost/contract/IHostUI.h"
#include "plugins/server/objects/PluginPage.h"

struct RadioChoice {
  int offButton;
  int onButton;
  int32_t paramIndex;
};

// Null when it cannot be allocated.
PluginPage* MakeRadioChoicePage(IHostUI* site, const RadioChoice& choice);
