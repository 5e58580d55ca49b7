// The Options button's sheet of Save As and Export Frames: the plug-in
// host's "Save Options" over the export filters of the document's kind.
#pragma once

#include "app/dialogs/files/DocFileDlg.h"
#include "operations/progress/ProgressManager.h"
#include "pluginhost/catalog/PluginCatalog.h"

class PluginSaveOptions final : public SaveOptionsSheet {
 public:
  PluginSaveOptions(PluginCatalog& catalog, ProgressManager& progress) : m_catalog(catalog), m_progress(progress) {}

  // On OK the sheet has stored every listed filter's values as the
  // catalogue's start values, and names the filter it ended on.
  int Run(HWND owner, int32_t docKind, int32_t pluginIndex, DocData* source, const FrameLayerSelection& frames,
          Outcome& outcome) override;

 private:
  PluginCatalog& m_catalog;
  ProgressManager& m_progress;
};
