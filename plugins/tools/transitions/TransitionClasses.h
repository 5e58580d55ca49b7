// The class-table rows of the eight transitions.
#pragma once

#include <span>

#include "plugins/server/objects/PluginClassEntry.h"

std::span<const PluginClassEntry> TransitionClasses();
