// The server's filter classes made directly, each with its one reference.
#pragma once

#include "pluginhost/contract/IFileFilter.h"
#include "plugins/server/filters/FileFilterClasses.h"

template <typename Interface>
Interface* MakeFilter(REFCLSID clsid, REFIID iid) {
  for (const PluginClassEntry& row : FileFilterClasses()) {
    if (*row.clsid != clsid) continue;
    PluginObject* object = nullptr;
    if (FAILED(row.create(nullptr, &object))) return nullptr;
    Interface* answer = nullptr;
    object->NonDelegatingQueryInterface(iid, reinterpret_cast<void**>(&answer));
    object->NonDelegatingRelease();
    return answer;
  }
  return nullptr;
}

inline IImportReader* MakeImport(REFCLSID clsid) { return MakeFilter<IImportReader>(clsid, IID_IImportReader); }
inline IExportWriter* MakeExport(REFCLSID clsid) { return MakeFilter<IExportWriter>(clsid, IID_IExportWriter); }
