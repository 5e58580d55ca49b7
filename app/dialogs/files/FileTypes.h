// The file types of the document dialogs, one per file filter of the
// catalogue that answers its interface and names its type.
#pragma once

#include <cstdint>
#include <functional>

#include "app/dialogs/files/DocFileDlg.h"
#include "framework/core/base/String.h"
#include "pluginhost/catalog/PluginCatalog.h"

// What a filter reports, as 8-bit texts of at most 100 bytes; false when it
// answers neither interface nor its type.
bool FilterFileTypeOf(const PluginCatalog& catalog, int32_t index, bool import, String& description,
                      String& extension);

// Calls take(index, description, extension) for every import (or export)
// filter of the document kinds (a mask) that names its type, in catalogue order.
void ForEachFileType(const PluginCatalog& catalog, bool import, uint32_t docKinds,
                     const std::function<void(int32_t, const String&, const String&)>& take);

// "All supported file types" with every pattern joined, then one type per
// import filter that reads one of the document kinds (a mask). The 0-based
// position of the remembered plug-in's type, 0 when it is not listed.
uint32_t AddOpenTypes(DocFileDlg& dialog, const PluginCatalog& catalog, int32_t rememberedPlugin, uint32_t docKinds);

struct SaveTypes {
  uint32_t count = 0;
  // The last type whose extension is the document's, ignoring ASCII case.
  bool matched = false;
  uint32_t preselected = 0;
  int32_t plugin = -1;
  // The first type's plug-in.
  int32_t firstPlugin = -1;
};
// One type per export filter of the document kind.
SaveTypes AddSaveTypes(DocFileDlg& dialog, const PluginCatalog& catalog, uint32_t docKind,
                       const String& documentExtension);

// The text after the path's last dot in its last name; empty without one.
String PathExtension(const String& path);
