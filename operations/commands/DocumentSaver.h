// Saving on the UI thread: the checks of the target, the temporary file the
// writer is opened on, the submission of the save operation, and its end,
// which puts the written file in the target's place and commits a re-read.
#pragma once

#include <cstdint>

#include "imaging/document/ParameterSet.h"
#include "operations/base/DocumentPaths.h"
#include "operations/commands/DocCommandProcessor.h"
#include "operations/files/SaveJob.h"
#include "operations/progress/ProgressFrame.h"
#include "operations/submission/DocOpSubmitter.h"
#include "pluginhost/catalog/PluginCatalog.h"

class DocumentSaver : public SaveCompletion {
 public:
  DocumentSaver(DocCommandProcessor& processor, DocOpSubmitter& submitter, PluginCatalog& catalog,
                QuestionBox& boxes, HWND mainWindow);

  // The document tells the file its content came from and whether it reads
  // back what it wrote. 0 once submitted, 0x70001 while an operation of the
  // document runs, 0x40002 refused or failed.
  Status SaveDocument(int32_t exportIndex, const ParameterSet* options, const String& target, OpDocument& document,
                      const String& documentPath, bool reloadAfterSave, uint32_t saveMode);

  // A failed or cancelled save leaves the target as it was and removes its
  // temporary files. 0, 0x40001 when the user gave up, 0xc0002 when the
  // target could not be replaced ("PIO" then still holds the document),
  // 0xd0002 when it could not after an animation read its file back ("PIO"
  // removed, the document as before).
  Status FinishSave(DocOpTask& task, SaveJob& job, bool ran) override;

 private:
  int Tell(const char* format, const String& path, uint32_t type, uint32_t boxId, uint32_t flags);
  Status KeepUndoReadable(DocOpTask& task, SaveJob& job);

  DocCommandProcessor& m_processor;
  DocOpSubmitter& m_submitter;
  PluginCatalog& m_catalog;
  QuestionBox& m_boxes;
  HWND m_mainWindow;
};

// Command 166: the target, the export filter, its save options, a further
// value the row carries and the save mode; the document's own file comes
// from the paths, reading back after the save from the preferences.
void InstallSaveCommand(DocCommandProcessor& processor, DocumentSaver& saver, DocumentPaths& paths);
Status SaveFile(DocCommandProcessor& processor, int32_t documentId, const String* target, int32_t exportIndex,
                const ParameterSet* options, uint32_t further, uint32_t saveMode);
