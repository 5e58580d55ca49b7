// The class-table rows of the colour filters, in the catalogue's order.
#pragma once

#include <span>

#include "plugins/server/objects/PluginClassEntry.h"

std::span<const PluginClassEntry> ColorFilterClasses();
