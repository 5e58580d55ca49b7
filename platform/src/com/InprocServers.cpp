/*
 * Keeps the loaded server libraries in a table keyed by their path text and sends class object
 * requests through it. GetClassObject fills the table on first use, CreateInstance goes through
 * GetClassObject, and FreeUnused takes entries out again. All three hold the same lock, which must
 * be recursive because CreateInstance takes it a second time inside GetClassObject.
 */
#include "com/InprocServers.h"

namespace platform {

InprocServers& InprocServers::Instance() {
  // Never destroyed: a library must not be unloaded behind objects that
  // still live while the process exits.
  static auto* servers = new InprocServers();
  return *servers;
}

HRESULT InprocServers::GetClassObject(const std::string& libraryPath, REFCLSID clsid, REFIID riid, LPVOID* ppv) {
  std::lock_guard lock(mutex_);
  auto found = libraries_.find(libraryPath);
  if (found == libraries_.end()) {
    HMODULE module = LoadLibraryA(libraryPath.c_str());
    if (!module) return CO_E_DLLNOTFOUND;
    auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
    if (getClassObject == nullptr) {
      FreeLibrary(module);
      return CO_E_ERRORINDLL;
    }
    auto canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module, "DllCanUnloadNow"));
    // A library without DllGetClassObject never gets this far, so an entry's getClassObject is not
    // null.
    found = libraries_.emplace(libraryPath, Library{module, getClassObject, canUnloadNow, 0, false}).first;
  }
  // Even a request that then fails ends the idle run, so FreeUnused counts the delay afresh.
  found->second.unused = false;
  return found->second.getClassObject(clsid, riid, ppv);
}

HRESULT InprocServers::CreateInstance(const std::string& libraryPath, REFCLSID clsid, IUnknown* outer, REFIID riid,
                                      LPVOID* ppv) {
  std::lock_guard lock(mutex_);
  IClassFactory* factory = nullptr;
  HRESULT hr = GetClassObject(libraryPath, clsid, IID_IClassFactory, reinterpret_cast<LPVOID*>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, riid, ppv);
  factory->Release();
  return hr;
}

void InprocServers::FreeUnused(DWORD delayMs) {
  std::lock_guard lock(mutex_);
  DWORD now = GetTickCount();
  for (auto it = libraries_.begin(); it != libraries_.end();) {
    Library& library = it->second;
    if (library.canUnloadNow == nullptr || library.canUnloadNow() != S_OK) {
      library.unused = false;
      ++it;
      continue;
    }
    if (!library.unused) {
      library.unused = true;
      library.unusedSince = now;
    }
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (now - library.unusedSince >= delayMs) {
      FreeLibrary(library.module);
      it = libraries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
