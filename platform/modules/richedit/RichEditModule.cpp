// "RichEd20.dll": the Rich Edit 2.0 class exists while the module is
// loaded; the control itself lives in the platform library.
#include "platform/kernel.h"
#include "platform/richedit.h"

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) platform::RegisterRichEditClass(module);
  if (reason == DLL_PROCESS_DETACH) platform::UnregisterRichEditClass();
  return TRUE;
}
