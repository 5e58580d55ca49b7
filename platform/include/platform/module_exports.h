// Exports whose names the linker cannot carry (decorated names hold '@',
// which ELF tools read as a symbol version). A module lists them in a table
// exported under PlatformNamedExportTable, ended by a row with a null name;
// GetProcAddress answers a name from it when the module has no symbol of
// that name:
//   extern "C" const PlatformNamedExport PlatformNamedExportTable[] = {{"?F@@YGXXZ", &F}, {nullptr, nullptr}};
#pragma once

#include "platform/kernel.h"

struct PlatformNamedExport {
  const char* name;
  FARPROC address;
};
constexpr const char* PLATFORM_NAMED_EXPORT_TABLE_SYMBOL = "PlatformNamedExportTable";
