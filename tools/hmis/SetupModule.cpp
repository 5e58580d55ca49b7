// The module entry point and the decorated-name table, compiled into each
// library on its own (SETUP_LIBRARY_HMIS or SETUP_LIBRARY_HMUNIS) so each
// keeps its own handle and lists only its own rows.
#include "tools/hmis/SetupExports.h"

namespace {
// The libraries' only state.
HINSTANCE moduleHandle;
}  // namespace

extern "C" BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) moduleHandle = module;
  if (reason == DLL_PROCESS_DETACH) moduleHandle = HINSTANCE();
  return TRUE;
}

#define SETUP_EXPORT(name, libraries)
#if defined(SETUP_LIBRARY_HMIS)
#define SETUP_ROW_HMIS(name, decorated) {decorated, reinterpret_cast<FARPROC>(&name)},
#define SETUP_ROW_HMUNIS(name, decorated)
#elif defined(SETUP_LIBRARY_HMUNIS)
#define SETUP_ROW_HMIS(name, decorated)
#define SETUP_ROW_HMUNIS(name, decorated) {decorated, reinterpret_cast<FARPROC>(&name)},
#else
#error "SetupModule.cpp is compiled for one library"
#endif
#define SETUP_ROW_BOTH(name, decorated) {decorated, reinterpret_cast<FARPROC>(&name)},
#define SETUP_DECORATED_EXPORT(name, decorated, libraries) SETUP_ROW_##libraries(name, decorated)

extern "C" const PlatformNamedExport PlatformNamedExportTable[] = {
#include "tools/hmis/SetupExportTable.h"
    {nullptr, nullptr}};
