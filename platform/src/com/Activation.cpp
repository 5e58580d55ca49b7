// Creating objects of in-process servers registered under
// HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32.
#include "com/Apartment.h"
#include "com/ClassesKey.h"
#include "com/ComText.h"
#include "com/InprocServers.h"
#include "platform/com.h"

#include <string>

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_INVALIDARG;
  *ppv = nullptr;
  if (!platform::IsComInitializedOnThisThread()) return CO_E_NOTINITIALIZED;
  if ((dwClsContext & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
  std::string path;
  if (!platform::ReadClassesDefaultText("CLSID\\" + platform::GuidToText(rclsid) + "\\InprocServer32", path) ||
      path.empty()) {
    return REGDB_E_CLASSNOTREG;
  }
  return platform::InprocServers::Instance().GetClassObject(path, rclsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<LPVOID*>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(pUnkOuter, riid, ppv);
  factory->Release();
  return hr;
}

void CoFreeUnusedLibraries() { platform::InprocServers::Instance().FreeUnused(); }
