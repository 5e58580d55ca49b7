// Self-registration of COM servers.
#include "tools/hmis/SetupExports.h"
#include "tools/hmis/SetupInternals.h"

namespace hmsetup {

bool CallRegistrationExport(const char* path, const char* exportName) {
  if (path == nullptr || path[0] == '\0') return false;
  HRESULT initialised = OleInitialize(nullptr);
  bool succeeded = false;
  if (HMODULE library = LoadLibraryA(path)) {
    auto registration = reinterpret_cast<HRESULT (*)()>(GetProcAddress(library, exportName));
    succeeded = registration != nullptr && SUCCEEDED(registration());
    FreeLibrary(library);
  }
  if (SUCCEEDED(initialised)) OleUninitialize();
  return succeeded;
}

}  // namespace hmsetup

extern "C" int HMSetup_RegisterDll(char* path) {
  return hmsetup::CallRegistrationExport(path, "DllRegisterServer") ? 1 : 0;
}

extern "C" int HMSetup_UnregisterDll(char* path) {
  return hmsetup::CallRegistrationExport(path, "DllUnregisterServer") ? 1 : 0;
}
