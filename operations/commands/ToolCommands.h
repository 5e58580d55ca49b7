// The tool, brush, outline and fill selection commands (255 to 260) and the
// brush size steps (327). The plug-in left keeps its values in its catalogue
// entry and closes its page, the one chosen gets its page in its panel and
// the values it had last time.
#pragma once

#include "operations/base/ToolSlots.h"
#include "operations/commands/DocCommandProcessor.h"
#include "pluginhost/catalog/PluginCatalog.h"

void InstallToolCommands(DocCommandProcessor& processor, PluginCatalog& catalog, ToolSlots& slots);
