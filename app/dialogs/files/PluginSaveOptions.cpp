/*
 * Shows the plug-in host's save options sheet for one document kind and reports the filter it
 * ended on.
 */
#include "app/dialogs/files/PluginSaveOptions.h"

#include "pluginhost/ui/dialogs/DlgSaveOptions.h"

int PluginSaveOptions::Run(HWND owner, int32_t docKind, int32_t pluginIndex, DocData* source,
                           const FrameLayerSelection& frames, Outcome& outcome) {
  DlgSaveOptions sheet(m_catalog, m_progress, static_cast<uint32_t>(docKind));
  sheet.SetRequest(pluginIndex, frames, source);
  // Without OK the caller's outcome stays untouched.
  if (sheet.AddPages(owner) != IDOK) return 0;
  outcome.paramsChanged = true;
  outcome.pluginName = sheet.GetRecord().progId;
  return 1;
}
