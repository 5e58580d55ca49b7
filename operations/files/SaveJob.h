// One save in flight, the record of the save operation: the "PIO" file the
// writer writes into, the target it will replace, the "PUn" copy that keeps
// the earlier undo states readable, and what the re-read of the written
// file brought.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "imaging/document/DocDataBase.h"
#include "imaging/document/OpParams.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/tools/PluginRef.h"

constexpr UINT kDocOpSaveFile = 2307;

class DocOpTask;
class SaveJob;

// The end of a save on the UI thread, given by whoever submitted it.
class SaveCompletion {
 public:
  // ran: the operation ended without failure or cancel. Answers the save's result.
  virtual Status FinishSave(DocOpTask& task, SaveJob& job, bool ran) = 0;

 protected:
  ~SaveCompletion() = default;
};

class SaveJob : public OpParams {
 public:
  static constexpr uint32_t kNoUndoCopy = 0;
  static constexpr uint32_t kUndoCopyMade = 1;
  static constexpr uint32_t kUndoCopyFailed = 2;
  static constexpr uint32_t kNotReread = 0;
  static constexpr uint32_t kRereadNotWanted = 1;
  static constexpr uint32_t kReread = 2;
  // Save modes: the close of a document's last window asks for the second,
  // and the document closes once its file is saved.
  static constexpr uint32_t kSaveOnly = 0;
  static constexpr uint32_t kCloseAfterSaving = 1;

  String tempFile;
  String target;
  uint32_t saveMode = kSaveOnly;
  uint32_t writerState = 0;
  int32_t exportIndex = DocDataBase::kNoPlugin;
  PluginRef<IExportWriter> exportFilter;
  uint32_t undoCopyState = kNoUndoCopy;
  String undoCopyFile;
  int32_t undoCopyFilterIndex = DocDataBase::kNoPlugin;
  uint32_t rereadState = kNotReread;
  PluginRef<IImportReader> rereadFilter;

  // What the document told at submission: the file its content came from,
  // its kind, and whether it reads back what it wrote.
  String sourcePath;
  uint32_t docKind = 0;
  bool reloadAfterSave = true;
  SaveCompletion* completion = nullptr;
};
