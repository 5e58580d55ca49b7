/*
 * Maps module names to shared libraries and keeps each opened one under a handle with a load
 * count. Load opens a library once and runs its DllMain, Free undoes both when the count reaches
 * zero, and the program itself is an entry with count 0. One mutex guards the table; it is not
 * recursive, so it is released around dlopen, dlclose of a library and DllMain, all of which may
 * run module code that calls back in.
 */
#include "kernel/ModuleRegistry.h"

#include <dlfcn.h>
#include <link.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace platform {

namespace {
constexpr uint32_t kFirstModuleHandle = 0x00400000;
constexpr uint32_t kModuleHandleStep = 4;

struct Modules {
  std::mutex lock;
  std::map<uint32_t, LoadedModule> byHandle;
  uint32_t next = kFirstModuleHandle;
  uint32_t program = 0;
};

// Never destroyed, so modules can still be looked up or freed while the process exits.
Modules& All() {
  static Modules* modules = new Modules;
  return *modules;
}

std::string ProgramPath() {
  char path[PATH_MAX] = {};
  // readlink adds no terminator, so the string is built from the returned length.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// Links and relative parts are resolved so that one file has one key in the table. A path that
// cannot be resolved is kept as given.
std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Only the text is lowered, so the ending must be passed in lower case.
bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i]) return false;
  }
  return true;
}

// The caller must hold the lock. 0 means not found.
uint32_t FindByPath(Modules& modules, const std::string& path) {
  for (const auto& [handle, module] : modules.byHandle) {
    if (module.path == path) return handle;
  }
  return 0;
}

// A symbol the module itself defines, not one of a library it depends on
// (dlsym searches those too).
void* OwnSymbol(void* native, const char* name, bool isProgram) {
  void* symbol = dlsym(native, name);
  // The program's handle searches its libraries as well, so no owner is checked for it.
  if (symbol == nullptr || isProgram) return symbol;
  Dl_info owner{};
  struct link_map* map = nullptr;
  if (dladdr(symbol, &owner) == 0 || dlinfo(native, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return nullptr;
  // The owner matches by load address or, failing that, by file name.
  bool own = owner.dli_fbase == reinterpret_cast<void*>(map->l_addr) ||
             (owner.dli_fname != nullptr && std::string(owner.dli_fname) == map->l_name);
  return own ? symbol : nullptr;
}

// Going through OwnSymbol keeps a dependency's DllMain from being run as this module's.
DllMainProc EntryPointOf(void* native) {
  return reinterpret_cast<DllMainProc>(OwnSymbol(native, "DllMain", false));
}
}  // namespace

std::string ModuleRegistry::ProgramFolder() {
  const char* configured = std::getenv("CORV_BIN_DIR");
  if (configured != nullptr && configured[0] != '\0') return configured;
  std::string program = ProgramPath();
  size_t slash = program.find_last_of('/');
  return slash == std::string::npos ? "." : program.substr(0, slash);
}

// "Shapes.dll" and "Shapes" both become "libShapes.so" in the program's folder, the case of the
// stem kept; a name with another extension keeps its spelling.
std::string ModuleRegistry::PathOf(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  std::string file = name;
  // Controls (".ocx") are libraries like any other.
  if (EndsWithIgnoringCase(file, ".dll") || EndsWithIgnoringCase(file, ".ocx")) {
    file = "lib" + file.substr(0, file.size() - 4) + ".so";
  } else if (file.find('.') == std::string::npos) {
    file = "lib" + file + ".so";
  }
  return ProgramFolder() + "/" + file;
}

HMODULE ModuleRegistry::Load(const std::string& name) {
  std::string path = PathOf(name);
  std::string real = RealPath(path);
  Modules& modules = All();
  std::unique_lock lock(modules.lock);
  if (uint32_t known = FindByPath(modules, real)) {
    ++modules.byHandle[known].loads;
    return HMODULE(known);
  }
  // The module's initialisers may call back into the layer, so it is opened
  // without the lock; whoever registers it first wins.
  lock.unlock();
  void* native = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (native == nullptr) {
    // A file that exists but will not open is reported as badly formed rather than missing.
    SetLastError(access(path.c_str(), F_OK) == 0 ? ERROR_BAD_FORMAT : ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  lock.lock();
  // Another thread may have registered the file while the lock was released. Its entry is used,
  // and dlclose gives back the extra reference this dlopen took.
  if (uint32_t known = FindByPath(modules, real)) {
    ++modules.byHandle[known].loads;
    lock.unlock();
    dlclose(native);
    return HMODULE(known);
  }
  while (modules.byHandle.count(modules.next) != 0 || modules.next == 0) modules.next += kModuleHandleStep;
  uint32_t handle = modules.next;
  modules.next += kModuleHandleStep;
  // Registered before DllMain runs, so the module can already use its own handle there.
  modules.byHandle[handle] = LoadedModule{native, real, 1};
  lock.unlock();
  DllMainProc entry = EntryPointOf(native);
  if (entry != nullptr && !entry(HMODULE(handle), DLL_PROCESS_ATTACH, nullptr)) {
    lock.lock();
    modules.byHandle.erase(handle);
    lock.unlock();
    dlclose(native);
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  return HMODULE(handle);
}

bool ModuleRegistry::Free(HMODULE module) {
  Modules& modules = All();
  std::unique_lock lock(modules.lock);
  auto found = modules.byHandle.find(module.raw());
  // The program's count of 0 makes it unfreeable and keeps the count from going negative.
  if (found == modules.byHandle.end() || found->second.loads == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (--found->second.loads > 0) return true;
  void* native = found->second.native;
  // Removed before the lock is released, so no later Load can pick up a library about to close.
  modules.byHandle.erase(found);
  lock.unlock();
  if (DllMainProc entry = EntryPointOf(native)) entry(module, DLL_PROCESS_DETACH, nullptr);
  dlclose(native);
  return true;
}

HMODULE ModuleRegistry::Program() {
  Modules& modules = All();
  std::lock_guard lock(modules.lock);
  // The program gets its entry on the first request, with whichever handle number is next.
  if (modules.program == 0) {
    modules.program = modules.next;
    modules.next += kModuleHandleStep;
    modules.byHandle[modules.program] = LoadedModule{dlopen(nullptr, RTLD_NOW), ProgramPath(), 0};
  }
  return HMODULE(modules.program);
}

HMODULE ModuleRegistry::Find(const std::string& name) {
  std::string real = RealPath(PathOf(name));
  Modules& modules = All();
  std::lock_guard lock(modules.lock);
  return HMODULE(FindByPath(modules, real));
}

// Hands out a copy, so the caller can read it without the lock.
bool ModuleRegistry::Get(HMODULE module, LoadedModule* out) {
  Modules& modules = All();
  std::lock_guard lock(modules.lock);
  auto found = modules.byHandle.find(module.raw());
  if (found == modules.byHandle.end()) return false;
  *out = found->second;
  return true;
}

}  // namespace platform

namespace platform {

void* ModuleRegistry::Symbol(HMODULE module, const char* name) {
  LoadedModule loaded;
  if (!Get(module, &loaded)) return nullptr;
  // A load count of 0 is what marks the program.
  return OwnSymbol(loaded.native, name, loaded.loads == 0);
}

}  // namespace platform
