// One import filter of the catalogue asked whether it reads a file: a new
// instance, initialised and opened on the file, its settings page made when
// a page is asked for, and its image information read. Without an erase
// flag the instance is not initialised.
#pragma once

#include <cstdint>

#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/tools/PluginRef.h"

enum class ImportProbe {
  Accepted,
  // The filter cannot read the file; the next one may.
  Skipped,
  // The filter knows the file and cannot read its content: no other is asked.
  Unsupported,
};

struct ProbePage {
  IHostUI* host = nullptr;
  HWND parent{};
};

// Accepted: the reader is open on the file with its page made, the
// information and document kind filled. Otherwise everything is undone.
ImportProbe ProbeImportFilter(PluginCatalog& catalog, int32_t index, const WCHAR* widePath, const uint32_t* eraseFlag,
                              const ProbePage* page, ImageInfo& info, uint32_t& kind,
                              PluginRef<IImportReader>& reader);
