// The files a frame export writes, one per selected frame, named from the
// frames' names or from a base name and the frame number, all in the folder
// the export dialog chose; and the write of one frame through an export
// filter into a temporary file that then takes the target's place.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/String.h"
#include "imaging/document/DocData.h"
#include "imaging/document/ParameterSet.h"
#include "operations/params/FrameParams.h"
#include "pluginhost/catalog/PluginCatalog.h"

// Mode bits of a plan.
constexpr uint32_t kExportBaseName = 0x1;
constexpr uint32_t kExportNumbered = 0x2;

// A name from data made one plain file name: control characters and the
// characters file names refuse become '_'; an empty name or one of dots
// only becomes "Unnamed".
String SafeFileName(const String& name);

// The base name holds the folder; with frame names the files go into that folder.
std::vector<ExportEntry> BuildExportPlan(const DocData& content, const FrameLayerSelection& selection,
                                         const String& extension, uint32_t mode, const String& baseName,
                                         uint32_t minDigits);

// 0, 0x40002 without a writer, 0x640002 when the writer cannot open its file,
// 0x3e80002 when it fails to write or to close it, else the failure of its
// settings or of the rename. The target is replaced only by a complete file.
Status ExportFrame(PluginCatalog& catalog, const DocData& content, const ExportEntry& entry, int32_t filterIndex,
                   const ParameterSet& options);
