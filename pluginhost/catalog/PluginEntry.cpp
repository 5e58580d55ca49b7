/*
 * Ties one plug-in reference to the lifetime of its entry.
 */
#include "pluginhost/catalog/PluginEntry.h"

#include <cstring>

PluginEntry::PluginEntry(uint32_t category, uint32_t docKinds, REFCLSID clsid, IPlugin* instance, const char* name)
    : category(category), docKinds(docKinds), clsid(clsid), instance(instance), name{} {
  // The array starts zeroed, so a name cut at 63 bytes stays terminated.
  std::strncpy(this->name, name, kNameLength - 1);
}

PluginEntry::~PluginEntry() {
  if (instance) instance->Release();
}
