// Every class the server can create. Each plug-in family lists its rows in
// a file of its own; the table joins the families in a fixed order.
#pragma once

#include <cstddef>

#include "plugins/server/objects/PluginClassEntry.h"

namespace ClassTable {

size_t Count();
const PluginClassEntry& Row(size_t index);
// Null when no row has the class.
const PluginClassEntry* Find(REFCLSID clsid);

}  // namespace ClassTable
