// New plug-in instances for one run, made from the catalogue and loaded with
// their values: the kept instances belong to the user-interface thread.
#pragma once

#include <cstdint>

#include "imaging/document/ParameterSet.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/IPlugin.h"

// The creation answers an interface with its reference, or null.
template <typename Interface>
Interface* Fresh(PluginCatalog& catalog, int32_t index, REFIID iid) {
  Interface* made = nullptr;
  if (FAILED(catalog.CreateInstance(index, iid, reinterpret_cast<void**>(&made)))) {
    return nullptr;
  }
  return made;
}

inline HRESULT SetValues(IPluginSettings& plugin, const ParameterSet& values) {
  return plugin.SetParams(values.values(), values.count(), FALSE);
}
