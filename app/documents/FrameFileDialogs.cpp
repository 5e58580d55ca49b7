/*
 * Gathers from the frame and the document what the file dialogs need, and turns their status into
 * the answer the save and open paths expect.
 */
#include "app/documents/FrameFileDialogs.h"

#include <optional>

#include "app/dialogs/files/FileCommands.h"
#include "app/dialogs/files/PluginSaveOptions.h"
#include "operations/progress/ProgressManager.h"
#include "views/documents/Document.h"

bool FrameSaveAsDialog::Run(const Document& document, String& fileName, int32_t& plugin, ParameterSet& options) {
  SaveSource source;
  source.docKind = static_cast<uint32_t>(document.Kind());
  source.path = document.GetPath();
  source.data = RefPtr<DocData>(document.Data());
  SaveServices services;
  services.catalog = &m_frame.Catalog();
  services.hostUI = m_frame.HostUI();
  // The sheet's preview reports through the frame's progress, so it needs one.
  std::optional<PluginSaveOptions> sheet;
  // The services hold a bare pointer into the optional, so the sheet is declared outside the
  // condition and lives until ChooseSaveAs returns. Without progress, services.options is left as
  // constructed.
  if (ProgressManager* progress = m_frame.Progress()) services.options = &sheet.emplace(m_frame.Catalog(), *progress);
  return ChooseSaveAs(services, source, fileName, plugin, options) == kStatusOk;
}

void OnFileOpen(AnimFrame& frame) {
  std::vector<String> paths;
  if (ChooseFilesToOpen(frame.Catalog(), paths) == 0) frame.OpenFiles(paths, 0);
}
