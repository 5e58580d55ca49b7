/*
 * Passes the documents' save requests on to the command processor, and Save As to whichever dialog
 * the frame has set.
 */
#include "app/documents/FrameSaving.h"

FrameSaving::FrameSaving(MDIFrame& frame, DocCommandProcessor& processor, DocOpSubmitter& submitter,
                         PluginCatalog& catalog, QuestionBox& boxes)
    : m_frame(frame), m_processor(processor), m_saver(processor, submitter, catalog, boxes, frame.GetHandle()) {}

void FrameSaving::Install() {
  InstallSaveCommand(m_processor, m_saver, *this);
}

bool FrameSaving::RunSaveAs(const Document& document, String& formatName, int32_t& plugin, ParameterSet& options) {
  // A missing dialog gives the same false as a cancelled one, so callers need no case of their own
  // for it.
  return m_dialog && m_dialog->Run(document, formatName, plugin, options);
}

Status FrameSaving::SubmitSave(const SaveCommand& command) {
  if (!command.name) return kStatusInvalidArgument;
  return SaveFile(m_processor, command.documentId, command.name, command.plugin, command.options, 0, command.arg);
}

String FrameSaving::FilePath(OpDocument& document) {
  // Only a bridge knows its views' document; any other OpDocument gets an empty path.
  auto* bridge = dynamic_cast<DocumentBridge*>(&document);
  return bridge ? bridge->Doc().GetPath() : String();
}
