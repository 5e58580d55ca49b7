// Reading the files of a frame-import list, and telling which ones failed.
#pragma once

#include <cstdint>

#include "operations/params/FileList.h"
#include "operations/progress/ProgressFrame.h"
#include "pluginhost/catalog/PluginCatalog.h"

// The file of the entry read into its image by the first import filter that
// describes layers. 0x80001 when it has frameLimit frames or more; a refused
// or failed entry is marked failed.
Status LoadFileListEntry(PluginCatalog& catalog, BufferManager& manager, FileList& list, size_t index,
                         uint32_t frameLimit);

// Shows the failed files when there are any; answers how many entries loaded.
int32_t ReportFileListFailures(const FileList& list, QuestionBox& boxes, HWND owner);
