// The module object of a library built on the framework: the framework's
// module starts and ends with the library as the loader attaches and
// detaches it.
#pragma once

#include <cstdint>

#include "framework/core/app/AppModule.h"

class DllModule : public AppModule {
 public:
  // Init on the first process attach, Term on the last process detach;
  // FALSE when Init fails.
  virtual BOOL DllMainHook(HINSTANCE instance, DWORD reason, void* reserved, int32_t attachCount);
};
