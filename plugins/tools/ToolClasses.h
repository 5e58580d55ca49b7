// The class-table rows of the drawing tools and brushes.
#pragma once

#include <span>

#include "plugins/server/objects/PluginClassEntry.h"

std::span<const PluginClassEntry> ToolClasses();
