// One interface of a plug-in instance, or null when it does not answer it.
#pragma once

#include "platform/com.h"

template <class Interface>
Interface* QueryPlugin(IUnknown* instance, REFIID iid) {
  Interface* result = nullptr;
  if (FAILED(instance->QueryInterface(iid, reinterpret_cast<void**>(&result)))) return nullptr;
  return result;
}
