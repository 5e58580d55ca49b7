// The page of the colour filters without values: one static text. It tells
// the site once when it opens and whenever values are pushed into it.
#pragma once

#include "pluginhost/contract/IHostUI.h"
#include "plugins/server/objects/PluginPage.h"

enum class PageReports { kChanges, kNothing };

// Null when it cannot be allocated. Flip and Mirror's pages report nothing.
PluginPage* MakeNoSettingsPage(IHostUI* site, PageReports reports = PageReports::kChanges);
