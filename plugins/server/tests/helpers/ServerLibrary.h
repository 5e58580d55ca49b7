// The real CorvMain module, loaded as the host loads it, with its exports.
#pragma once

#include <gtest/gtest.h>

#include "platform/com.h"
#include "platform/kernel.h"

class ServerLibrary {
 public:
  using GetClassObjectProc = HRESULT (*)(REFCLSID, REFIID, void**);
  using PlainProc = HRESULT (*)();

  ServerLibrary() : module_(LoadLibraryA("CorvMain.dll")) {}
  ~ServerLibrary() {
    if (module_) FreeLibrary(module_);
  }
  ServerLibrary(const ServerLibrary&) = delete;
  ServerLibrary& operator=(const ServerLibrary&) = delete;

  HMODULE module() const { return module_; }
  HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) const {
    return reinterpret_cast<GetClassObjectProc>(GetProcAddress(module_, "DllGetClassObject"))(clsid, riid, ppv);
  }
  HRESULT CanUnloadNow() const { return Plain("DllCanUnloadNow"); }
  HRESULT Register() const { return Plain("DllRegisterServer"); }
  HRESULT Unregister() const { return Plain("DllUnregisterServer"); }
  // Unloads now, as the last release of the host would.
  void Free() {
    FreeLibrary(module_);
    module_ = HMODULE();
  }

 private:
  HRESULT Plain(const char* name) const { return reinterpret_cast<PlainProc>(GetProcAddress(module_, name))(); }

  HMODULE module_;
};
