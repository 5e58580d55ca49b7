// Creating objects of in-process servers registered under
// HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32.
#include "com/Apartment.h"
#include "com/ClassesKey.h"
#include "com/ComText.h"
#include "com/InprocServers.h"
#include "platform/com.h"

#include <string>

namespace {

// The path of the library serving the class, for a thread that may ask.
HRESULT FindServer(REFCLSID clsid, DWORD context, std::string& path) {
  // The checks run in order: an uninitialised thread gets CO_E_NOTINITIALIZED whatever the class
  // or context.
  if (!platform::IsComInitializedOnThisThread()) return CO_E_NOTINITIALIZED;
  if ((context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
  // An empty path counts as no registration, so the loader gets a non-empty one.
  if (!platform::ReadClassesDefaultText("CLSID\\" + platform::GuidToText(clsid) + "\\InprocServer32", path) ||
      path.empty()) {
    return REGDB_E_CLASSNOTREG;
  }
  return S_OK;
}

}  // namespace

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID, REFIID riid, LPVOID* ppv) {
  // A null result pointer gives E_INVALIDARG here but E_POINTER in CoCreateInstance. Both clear
  // the result before any lookup, so it is null when FindServer fails.
  if (ppv == nullptr) return E_INVALIDARG;
  *ppv = nullptr;
  std::string path;
  HRESULT hr = FindServer(rclsid, dwClsContext, path);
  if (FAILED(hr)) return hr;
  return platform::InprocServers::Instance().GetClassObject(path, rclsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  std::string path;
  HRESULT hr = FindServer(rclsid, dwClsContext, path);
  if (FAILED(hr)) return hr;
  return platform::InprocServers::Instance().CreateInstance(path, rclsid, pUnkOuter, riid, ppv);
}

// A single-threaded apartment asks for no delay. Other threads, uninitialised ones included, pass
// INFINITE, which the Ex form reads as the default delay.
void CoFreeUnusedLibraries() { CoFreeUnusedLibrariesEx(platform::IsInSingleThreadedApartment() ? 0 : INFINITE, 0); }

void CoFreeUnusedLibrariesEx(DWORD dwUnloadDelay, DWORD) {
  constexpr DWORD kDefaultUnloadDelayMs = 10 * 60 * 1000;
  // INFINITE stands for the default of 600000 ms, ten minutes, not for waiting forever; other
  // values pass through as given.
  platform::InprocServers::Instance().FreeUnused(dwUnloadDelay == INFINITE ? kDefaultUnloadDelayMs : dwUnloadDelay);
}
