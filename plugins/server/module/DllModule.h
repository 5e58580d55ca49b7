// The module object of a library built on the framework: it starts and
// ends the library's part of the framework as the loader attaches and
// detaches. The framework's application-module base (instance, names,
// window classes) will sit under it once it exists; until then the library
// keeps its own instance handle in ServerState.
#pragma once

#include <cstdint>

#include "platform/types.h"

class DllModule {
 public:
  DllModule() = default;
  virtual ~DllModule() = default;
  DllModule(const DllModule&) = delete;
  DllModule& operator=(const DllModule&) = delete;

  // 0 on success.
  virtual int InitInstance(HINSTANCE instance) = 0;
  virtual int ExitInstance(HINSTANCE instance) = 0;
  // InitInstance on the first process attach, ExitInstance on the last
  // process detach; FALSE when InitInstance fails.
  virtual BOOL DllMainHook(HINSTANCE instance, DWORD reason, void* reserved, int32_t attachCount);
};
