// One row of the server's class table. In memory only: natural layout.
#pragma once

#include "platform/com.h"
#include "plugins/server/objects/PluginObject.h"

// Makes the object with its one initial reference, or stores null and
// answers E_OUTOFMEMORY.
using PluginCreator = HRESULT (*)(IUnknown* outer, PluginObject** object);

struct PluginClassEntry {
  const CLSID* clsid;
  PluginCreator create;
  const char* description;
  const char* versionedProgId;
  const char* progId;
};

// Creates a plug-in class with the server's allocator.
template <typename T>
HRESULT CreatePluginObject(IUnknown* outer, PluginObject** object) {
  *object = new (std::nothrow) T(outer);
  return *object ? S_OK : E_OUTOFMEMORY;
}

// The row of a class: description, "PAVIX.<name>" and "PAVIX.<name>1.00".
#define CORV_PLUGIN_CLASS(type, clsid, text) \
  {&(clsid), &CreatePluginObject<type>, text " for PAVIX Corvane V1.00", "PAVIX." #type "1.00", "PAVIX." #type}
