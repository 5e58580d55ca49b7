// Loaded modules by handle: the program itself and every library opened
// through LoadLibraryA, each with its dlopen handle, its file and a load
// count.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/kernel.h"

namespace platform {

struct LoadedModule {
  void* native = nullptr;  // dlopen handle
  std::string path;        // the real path of the file
  int loads = 0;           // 0 for the program, which is never freed
};

class ModuleRegistry {
 public:
  // The file a module name stands for: a name with a slash as it is, a bare
  // name in the program's folder with "X.dll" read as "libX.so".
  static std::string PathOf(const std::string& name);
  // The folder of the program ($CORV_BIN_DIR when set), without a slash.
  static std::string ProgramFolder();

  static HMODULE Load(const std::string& name);
  static bool Free(HMODULE module);
  static HMODULE Program();
  // Null for a module that is not loaded.
  static HMODULE Find(const std::string& name);
  // False when the handle names no loaded module.
  static bool Get(HMODULE module, LoadedModule* out);
  // An export of the module itself; null when it has none of that name.
  static void* Symbol(HMODULE module, const char* name);
};

}  // namespace platform
