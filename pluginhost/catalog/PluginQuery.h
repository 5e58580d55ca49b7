// Asking a plug-in instance for one of its interfaces and for its values.
#pragma once

#include <cstdint>

#include "imaging/base/Status.h"
#include "platform/com.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IPlugin.h"

// The interface, or null when the instance does not answer it.
template <class Interface>
Interface* QueryPlugin(IUnknown* instance, REFIID iid) {
  Interface* result = nullptr;
  if (FAILED(instance->QueryInterface(iid, reinterpret_cast<void**>(&result)))) return nullptr;
  return result;
}

// The plug-in's current values, which stay its own while the instance is
// held; 0x40002 when it has no settings or answers no sound array.
inline Status CurrentPluginValues(IUnknown* instance, ParamValue** values, int32_t* count) {
  IPluginSettings* settings = QueryPlugin<IPluginSettings>(instance, IID_IPluginSettings);
  if (!settings) return kStatusFailed;
  const HRESULT hr = settings->GetParams(values, count);
  settings->Release();
  if (FAILED(hr) || *count < 0 || (*count > 0 && !*values)) return kStatusFailed;
  return kStatusOk;
}
