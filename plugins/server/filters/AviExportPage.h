// The AVI export's settings page (template 150): "Save video streams only".
#pragma once

#include "pluginhost/contract/IHostUI.h"
#include "plugins/server/objects/PluginPage.h"

constexpr int kAviVideoOnlyBox = 1198;

// Null when it cannot be allocated.
PluginPage* MakeAviExportPage(IHostUI* site);
