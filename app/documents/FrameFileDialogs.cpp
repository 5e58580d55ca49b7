#include "app/documents/FrameFileDialogs.h"

#include <optional>

#include "app/dialogs/files/FileCommands.h"
#include "app/dialogs/files/PluginSaveOptions.h"
#include "operations/progress/ProgressManager.h"
#include "views/documents/Document.h"

bool FrameSaveAsDialog::Run(const std::vector<ParameterSet>&, String& fileName, int32_t& plugin) {
  const Document* document = m_frame.GetActiveDocument();
  if (!document) return false;
  SaveSource source;
  source.docKind = static_cast<uint32_t>(document->Kind());
  source.path = document->GetPath();
  source.data = RefPtr<DocData>(document->Data());
  SaveServices services;
  services.catalog = &m_frame.Catalog();
  services.hostUI = m_frame.HostUI();
  // The sheet's preview reports through the frame's progress, so it needs one.
  std::optional<PluginSaveOptions> options;
  if (ProgressManager* progress = m_frame.Progress()) services.options = &options.emplace(m_frame.Catalog(), *progress);
  // The dialog fills the sets from the catalogue itself.
  std::vector<ParameterSet> sets;
  return ChooseSaveTarget(services, &source, sets, fileName, plugin) == 0;
}

void OnFileOpen(AnimFrame& frame) {
  std::vector<String> paths;
  if (ChooseFilesToOpen(frame.Catalog(), paths) == 0) frame.OpenFiles(paths, 0);
}
