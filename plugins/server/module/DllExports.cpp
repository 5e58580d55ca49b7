// The library's entry points: the loader's DllMain, the four COM server
// exports and the ordinal table through which the host finds export 4.
#include "platform/com.h"
#include "platform/kernel.h"
#include "plugins/server/base/ServerExport.h"
#include "plugins/server/base/ServerState.h"
#include "plugins/server/module/ClassTable.h"
#include "plugins/server/module/MainPluginsModule.h"
#include "plugins/server/module/PluginClassFactory.h"
#include "plugins/server/module/Registration.h"

namespace {

MainPluginsModule* module = nullptr;
// Attaches not yet matched by a detach. Two attaches and two detaches give 1, 2, 1, 0: the module
// starts at the first and ends at the last.
int32_t attachCount = 0;

}  // namespace

// The platform calls this without a loader lock; FALSE refuses the library.
CORV_SERVER_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    if (module == nullptr && attachCount == 0) {
      module = new (std::nothrow) MainPluginsModule();
      if (module == nullptr) return FALSE;
    }
    ++attachCount;
    // The count is raised beforehand because the hook takes 1 as the first attach. A refusal takes
    // it back and, at 0, deletes the module so that a later attach can start afresh.
    if (!module->DllMainHook(instance, reason, reserved, attachCount)) {
      --attachCount;
      if (attachCount == 0) {
        delete module;
        module = nullptr;
      }
      return FALSE;
    }
    return TRUE;
  }
  if (reason == DLL_PROCESS_DETACH) {
    // The hook runs before the count drops; it ends the module only when the count it gets is at
    // most 1.
    if (attachCount <= 1 && module != nullptr) {
      module->DllMainHook(instance, reason, reserved, attachCount);
      delete module;
      module = nullptr;
    }
    --attachCount;
    return TRUE;
  }
  if (module != nullptr) module->DllMainHook(instance, reason, reserved, attachCount);
  return TRUE;
}

CORV_SERVER_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  // Only the factory's two interfaces pass, so the IClassFactory pointer stored below answers
  // either without a query.
  if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
  const PluginClassEntry* row = ClassTable::Find(clsid);
  if (row == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
  // The factory starts with one reference, which goes to the caller, so no AddRef follows.
  auto* factory = new (std::nothrow) PluginClassFactory(*row);
  if (factory == nullptr) return E_OUTOFMEMORY;
  *ppv = static_cast<IClassFactory*>(factory);
  return S_OK;
}

CORV_SERVER_EXPORT HRESULT DllCanUnloadNow() {
  // Unloading is refused while any object lives or a server lock is held.
  return ServerState::LiveObjects() != 0 || ServerState::Locks() > 0 ? S_FALSE : S_OK;
}

CORV_SERVER_EXPORT HRESULT DllRegisterServer() {
  return RegisterServerClasses();
}

CORV_SERVER_EXPORT HRESULT DllUnregisterServer() {
  return UnregisterServerClasses();
}

// Each number must stay paired with its name; the row of 0 and null closes the table.
CORV_SERVER_EXPORT const PlatformOrdinalExport PlatformOrdinalTable[] = {{2, "DllGetClassObject"},
                                                                         {3, "DllCanUnloadNow"},
                                                                         {4, "DllRegisterServer"},
                                                                         {5, "DllUnregisterServer"},
                                                                         {0, nullptr}};
