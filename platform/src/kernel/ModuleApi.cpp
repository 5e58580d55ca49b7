/*
 * Translates the library-loading calls into calls on ModuleRegistry, which owns the modules and
 * their load counts. The work done here is argument checking, error codes and export lookup, where
 * a procedure may be named by text or by ordinal.
 */
#include <cstring>
#include <string>

#include "kernel/ModuleRegistry.h"
#include "platform/kernel.h"
#include "platform/module_exports.h"

using platform::LoadedModule;
using platform::ModuleRegistry;

namespace {
constexpr uintptr_t kOrdinalLimit = 0x10000;

// The export name the module's ordinal table gives the ordinal.
const char* NameOfOrdinal(HMODULE module, WORD ordinal) {
  auto* table = static_cast<const PlatformOrdinalExport*>(ModuleRegistry::Symbol(module, PLATFORM_ORDINAL_TABLE_SYMBOL));
  // An entry with ordinal 0 ends the table, so ordinal 0 itself is never found. A module without a
  // table gives null at once.
  for (; table != nullptr && table->ordinal != 0; ++table) {
    if (table->ordinal == ordinal) return table->name;
  }
  return nullptr;
}

// An export the module lists in its named-export table.
FARPROC NamedExport(HMODULE module, const char* name) {
  auto* table = static_cast<const PlatformNamedExport*>(ModuleRegistry::Symbol(module, PLATFORM_NAMED_EXPORT_TABLE_SYMBOL));
  for (; table != nullptr && table->name != nullptr; ++table) {
    if (std::strcmp(table->name, name) == 0) return table->address;
  }
  return nullptr;
}
}  // namespace

HMODULE LoadLibraryA(LPCSTR name) {
  if (name == nullptr || name[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return ModuleRegistry::Load(name);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  LoadedModule loaded;
  // Checked first so that a bad handle is not reported as a missing procedure.
  if (!ModuleRegistry::Get(module, &loaded)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (procName == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  uintptr_t value = reinterpret_cast<uintptr_t>(procName);
  // A pointer value below 0x10000 is an ordinal, not an address, and must not be read as text: the
  // value 12 is looked up as ordinal 12.
  const char* name = value < kOrdinalLimit ? NameOfOrdinal(module, static_cast<WORD>(value)) : procName;
  void* symbol = name != nullptr ? ModuleRegistry::Symbol(module, name) : nullptr;
  if (symbol != nullptr) return reinterpret_cast<FARPROC>(symbol);
  // A real symbol wins; the module's own table is asked only when there is none, and may map a
  // name to a differently named function.
  FARPROC listed = name != nullptr ? NamedExport(module, name) : nullptr;
  if (listed == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
  return listed;
}

BOOL FreeLibrary(HMODULE module) { return ModuleRegistry::Free(module) ? TRUE : FALSE; }

HMODULE GetModuleHandleA(LPCSTR name) {
  // The load count is not raised here, so the result needs no FreeLibrary.
  if (name == nullptr) return ModuleRegistry::Program();
  HMODULE module = ModuleRegistry::Find(name);
  if (!module) SetLastError(ERROR_MOD_NOT_FOUND);
  return module;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  LoadedModule loaded;
  if (!ModuleRegistry::Get(module ? module : ModuleRegistry::Program(), &loaded)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (buffer == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // A path too long for the buffer is cut and still terminated.
  DWORD length = static_cast<DWORD>(loaded.path.size());
  // Equal lengths are cut too, since the terminator needs a place: "/a/bcd" with a size of 5 gives
  // "/a/b" and returns 5.
  if (length >= size) {
    std::memcpy(buffer, loaded.path.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, loaded.path.c_str(), length + 1);
  SetLastError(NO_ERROR);
  return length;
}
