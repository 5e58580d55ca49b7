// The class-table rows of the five selection modifiers.
#pragma once

#include <span>

#include "plugins/server/objects/PluginClassEntry.h"

std::span<const PluginClassEntry> SelectionModifierClasses();
