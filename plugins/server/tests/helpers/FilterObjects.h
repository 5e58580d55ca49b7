// The server's filter classes made directly, each with its one reference.
#pragma once

#include "pluginhost/contract/IFileFilter.h"
#include "plugins/server/module/ClassTable.h"

// Interface and iid must name the same interface, since the pointer passes through void**
// unchecked. An unknown class leaves the answer null; otherwise the caller has to release it.
template <typename Interface>
Interface* MakeFilter(REFCLSID clsid, REFIID iid) {
  const PluginClassEntry* row = ClassTable::Find(clsid);
  Interface* answer = nullptr;
  if (row) ClassTable::CreateObject(*row, nullptr, iid, reinterpret_cast<void**>(&answer));
  return answer;
}

inline IImportReader* MakeImport(REFCLSID clsid) { return MakeFilter<IImportReader>(clsid, IID_IImportReader); }
inline IExportWriter* MakeExport(REFCLSID clsid) { return MakeFilter<IExportWriter>(clsid, IID_IExportWriter); }
