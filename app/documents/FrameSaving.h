// What the main frame lends its documents for saving: the Save As dialog
// (a seam until the dialog exists), the save command with its handler, the
// documents' files, and the pending close a failed save must clear.
#pragma once

#include <cstdint>

#include "app/documents/DocumentBridge.h"
#include "framework/core/mdi/MDIFrame.h"
#include "operations/commands/DocumentSaver.h"
#include "views/documents/DocumentServices.h"

// The Save As dialog for one document: false when it failed or was
// cancelled, else the chosen file, its export plug-in and the save options.
class SaveAsDialog {
 public:
  virtual bool Run(const Document& document, String& fileName, int32_t& plugin, ParameterSet& options) = 0;

 protected:
  ~SaveAsDialog() = default;
};

class FrameSaving final : public DocumentSaving, public DocumentPaths {
 public:
  FrameSaving(MDIFrame& frame, DocCommandProcessor& processor, DocOpSubmitter& submitter, PluginCatalog& catalog,
              QuestionBox& boxes);

  // Gives the processor the save command.
  void Install();
  // Not owned; without one, Save As is cancelled.
  void SetSaveAsDialog(SaveAsDialog* dialog) { m_dialog = dialog; }

  bool RunSaveAs(const Document& document, String& formatName, int32_t& plugin, ParameterSet& options) override;
  Status SubmitSave(const SaveCommand& command) override;
  void ClearPendingClose() override { m_frame.SetClosePending(0); }
  String FilePath(OpDocument& document) override;

 private:
  MDIFrame& m_frame;
  DocCommandProcessor& m_processor;
  DocumentSaver m_saver;
  SaveAsDialog* m_dialog = nullptr;
};
