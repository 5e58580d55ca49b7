// Colorize's page: the host's colour pane with its opacity, in place of the
// page's one placeholder.
#pragma once

#include "pluginhost/contract/IHostUI.h"
#include "plugins/server/objects/PluginPage.h"

// Null when it cannot be allocated.
PluginPage* MakeColorizePage(IHostUI* site);
