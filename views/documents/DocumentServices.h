// What the program lends its documents besides the main frame: the playback
// clock that plays their content, and the save path it owns (the Save As
// dialog, the save command and the pending close of a quitting program).
// The program sets both at start-up; without them a close stops no playback
// and a save fails.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "imaging/base/Status.h"
#include "imaging/document/ParameterSet.h"

class Document;
class TimerEngine;

// The arguments of the save command a document submits.
struct SaveCommand {
  int32_t documentId;
  const String* name;
  int32_t plugin;
  const ParameterSet* options;
  uint32_t arg;
};

class DocumentSaving {
 public:
  // The Save As dialog for the document, with its own file types; false when
  // it failed or the user cancelled, else the chosen format, its plug-in and
  // the save options. The catalogue's start values end as the dialog left them.
  virtual bool RunSaveAs(const Document& document, String& formatName, int32_t& plugin, ParameterSet& options) = 0;
  // The save command (code 166); its status.
  virtual Status SubmitSave(const SaveCommand& command) = 0;
  // A failed save must not let a quitting program exit with unsaved data.
  virtual void ClearPendingClose() = 0;

 protected:
  ~DocumentSaving() = default;
};

struct DocumentServices {
  TimerEngine* timers = nullptr;
  DocumentSaving* saving = nullptr;
};

void SetDocumentServices(const DocumentServices& services);
const DocumentServices& GetDocumentServices();
