// Test helper: a module reached by name and by ordinal, counting the
// DllMain calls it gets.
#include "platform/kernel.h"

namespace {
int attached = 0;
HINSTANCE self;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    ++attached;
    self = instance;
  }
  return TRUE;
}

__attribute__((visibility("default"))) int TestModuleAttachCount() { return attached; }

__attribute__((visibility("default"))) DWORD TestModuleSelf() { return self.raw(); }

__attribute__((visibility("default"))) int TestModuleAnswer() { return 42; }

__attribute__((visibility("default"))) extern const PlatformOrdinalExport PlatformOrdinalTable[] = {
    {2, "TestModuleAnswer"}, {3, "TestModuleSelf"}, {7, "NotExported"}, {0, nullptr}};
}
