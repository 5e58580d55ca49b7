// The page of the colour filters without values: one static text. It tells
// the site once when it opens and whenever values are pushed into it.
#pragma once

#include "pluginhost/contract/IHostUI.h"
#include "plugins/server/objects/PluginPage.h"

// Null when it cannot be allocated.
PluginPage* MakeNoSettingsPage(IHostUI* site);
