// One plug-in serving in one category, with its kept instance and its stored
// start and end values.
#pragma once

#include <cstdint>

#include "platform/com.h"
#include "imaging/document/ParameterSet.h"
#include "pluginhost/contract/IPlugin.h"

class PluginEntry {
 public:
  static constexpr size_t kNameLength = 64;

  // Takes over the caller's reference to instance.
  PluginEntry(uint32_t category, uint32_t docKinds, REFCLSID clsid, IPlugin* instance, const char* name);
  virtual ~PluginEntry();
  PluginEntry(const PluginEntry&) = delete;
  PluginEntry& operator=(const PluginEntry&) = delete;

  uint32_t category;
  uint32_t docKinds;
  CLSID clsid;
  // One reference, released with the entry.
  IPlugin* instance;
  // The ProgID under which the plug-in is listed; compared without regard to case.
  char name[kNameLength];
  ParameterSet StartParams;
  ParameterSet EndParams;
};
