// The page of the plug-ins without settings, on the shared template 151: it
// only tells the host's site when it opens and when values are shown.
#pragma once

#include "pluginhost/contract/IHostUI.h"
#include "plugins/server/objects/PluginPage.h"

// Null when it cannot be allocated.
PluginPage* MakeNoSettingsPage(IHostUI* site);
