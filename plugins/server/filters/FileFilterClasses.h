// The class-table rows of the file filters.
#pragma once

#include <span>

#include "plugins/server/objects/PluginClassEntry.h"

std::span<const PluginClassEntry> FileFilterClasses();
