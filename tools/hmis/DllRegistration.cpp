// Self-registration of COM servers.
#include "tools/hmis/SetupExports.h"

namespace {

// Loads the library and calls its self-registration export.
bool CallRegistrationExport(const char* path, const char* exportName) {
  if (path == nullptr || path[0] == '\0') return false;
  // S_FALSE, for a thread already initialised, counts as success and needs its OleUninitialize
  // too. After a failure the library is still tried, but nothing is uninitialised.
  HRESULT initialised = OleInitialize(nullptr);
  bool succeeded = false;
  if (HMODULE library = LoadLibraryA(path)) {
    auto registration = reinterpret_cast<HRESULT (*)()>(GetProcAddress(library, exportName));
    // A missing export gives false just like a failing HRESULT; the library is released after the
    // call returns.
    succeeded = registration != nullptr && SUCCEEDED(registration());
    FreeLibrary(library);
  }
  if (SUCCEEDED(initialised)) OleUninitialize();
  return succeeded;
}

}  // namespace

extern "C" int HMSetup_RegisterDll(char* path) {
  return CallRegistrationExport(path, "DllRegisterServer") ? 1 : 0;
}

extern "C" int HMSetup_UnregisterDll(char* path) {
  return CallRegistrationExport(path, "DllUnregisterServer") ? 1 : 0;
}
