/*
 * Turns loader notifications into the module's Init and Term, passing over any call that arrives
 * with an attach count above 1.
 */
#include "plugins/server/module/DllModule.h"

#include "platform/kernel.h"

BOOL DllModule::DllMainHook(HINSTANCE instance, DWORD reason, void*, int32_t attachCount) {
  if (attachCount > 1) return TRUE;
  if (reason == DLL_PROCESS_ATTACH) return Init(instance) == 0 ? TRUE : FALSE;
  if (reason == DLL_PROCESS_DETACH) Term(instance);
  return TRUE;
}
