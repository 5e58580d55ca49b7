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
// Makes the row's object and answers riid from it, leaving it with that one
// reference; every failure leaves *ppv null.
HRESULT CreateObject(const PluginClassEntry& row, IUnknown* outer, REFIID riid, void** ppv);

}  // namespace ClassTable
