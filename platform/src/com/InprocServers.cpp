#include "com/InprocServers.h"

#include <dlfcn.h>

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
    void* handle = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return CO_E_DLLNOTFOUND;
    auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(dlsym(handle, "DllGetClassObject"));
    if (getClassObject == nullptr) {
      dlclose(handle);
      return CO_E_ERRORINDLL;
    }
    auto canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(dlsym(handle, "DllCanUnloadNow"));
    found = libraries_.emplace(libraryPath, Library{handle, getClassObject, canUnloadNow}).first;
  }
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

void InprocServers::FreeUnused() {
  std::lock_guard lock(mutex_);
  for (auto it = libraries_.begin(); it != libraries_.end();) {
    const Library& library = it->second;
    if (library.canUnloadNow != nullptr && library.canUnloadNow() == S_OK) {
      dlclose(library.handle);
      it = libraries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
