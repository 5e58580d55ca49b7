// The in-process server libraries this process has loaded, by path. They
// are loaded as kernel modules, so a server gets its DllMain call and a
// module handle of its own.
#pragma once

#include "platform/com.h"
#include "platform/kernel.h"

#include <map>
#include <mutex>
#include <string>

namespace platform {

class InprocServers {
 public:
  static InprocServers& Instance();

  // Loads the library when it is not loaded yet and asks its
  // DllGetClassObject for the class object.
  HRESULT GetClassObject(const std::string& libraryPath, REFCLSID clsid, REFIID riid, LPVOID* ppv);
  // Creates an object through the class factory. The table stays locked
  // until the factory is released: a factory need not count towards
  // DllCanUnloadNow, so its library must not go while it is in use.
  HRESULT CreateInstance(const std::string& libraryPath, REFCLSID clsid, IUnknown* outer, REFIID riid, LPVOID* ppv);
  // Unloads every library whose DllCanUnloadNow has answered S_OK on every
  // call for at least delayMs; a library handing out an object starts over.
  void FreeUnused(DWORD delayMs);

 private:
  struct Library {
    HMODULE module;
    LPFNGETCLASSOBJECT getClassObject;
    LPFNCANUNLOADNOW canUnloadNow;  // null: the library stays loaded
    DWORD unusedSince;              // tick of the first S_OK in a row
    bool unused;
  };

  // Held across the calls into a library, so none is unloaded under a caller.
  std::recursive_mutex mutex_;
  std::map<std::string, Library> libraries_;
};

}  // namespace platform
