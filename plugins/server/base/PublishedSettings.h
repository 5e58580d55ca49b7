// The server's settings as every plug-in reads them. A reload builds a new
// object and publishes it whole, so a reader on another thread keeps the
// object it took and never sees one half loaded. Replaced objects stay
// alive until the module ends, since a reader may still hold one.
#pragma once

#include "plugins/server/base/MainPluginsSettings.h"

// The built-in defaults until the module has published its own.
const MainPluginsSettings& CurrentServerSettings();
// Reads the module's settings into a fresh object and publishes it; the
// current object stays when there is no memory for another.
void ReloadServerSettings(const char* moduleKey);
// Back to the built-in defaults, freeing every replaced object: only at the
// module's end, when no plug-in reads any more.
void ResetServerSettings();
