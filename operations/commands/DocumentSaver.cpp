/*
 * Saves a document in two halves around a submitted operation. SaveDocument checks the target,
 * opens the export plug-in on a temporary file with a copy of the content and submits a SaveJob;
 * its kStatusOk means submitted, not saved. FinishSave takes the job afterwards: it secures the
 * undo data, puts the temporary file in the target's place, commits content that was read back and
 * drops the history where needed. InstallSaveCommand and SaveFile connect this to the command
 * processor and must agree on the order of the arguments.
 */
#include "operations/commands/DocumentSaver.h"

#include "app/preferences/FrameSettings.h"
#include "framework/core/io/FileSystem.h"
#include "imaging/buffers/BufferManager.h"
#include "operations/base/OperationStatus.h"
#include "operations/commands/CmdCalls.h"
#include "operations/commands/OperationCommit.h"
#include "operations/commands/SubmitterSteps.h"
#include "operations/files/ReplaceTarget.h"
#include "operations/files/WidePath.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "pluginhost/contract/ContractIds.h"

namespace {

constexpr uint32_t kWarningBox = 9;
constexpr uint32_t kReadOnlyBox = 75;
constexpr uint32_t kReadOnlyFlags = 0x400a;
constexpr uint32_t kUndoLostBox = 16398;
constexpr uint32_t kNotReopenedBox = 16399;
constexpr uint32_t kRememberedFlags = 11;
constexpr uint32_t kSameFolderLimit = 260;
// The value of E_ABORT: a writer that returns it from SetParams or Open ends the save without a
// message.
constexpr HRESULT kAborted = static_cast<HRESULT>(0x80004004u);
constexpr Status kStatusGaveUp = 0x40001;
constexpr uint32_t kSaveChange = 0x10103;

constexpr char kCouldNotSave[] =
    "The file %s could not be saved.\n\nCheck to make sure that the file isn't read-only and there is enough space on "
    "the destination drive.";
constexpr char kReadOnly[] = "The file %s is read only.\n\nDo you want to make it writable?";
constexpr char kNotWritable[] = "The file %s could not be made writable.";
constexpr char kUndoLost[] =
    "There was an error saving the undo information for %s.\nIf you continue, all undo information will be "
    "lost.\n\nDo you wish to continue saving?";
constexpr char kNotReopened[] =
    "The file %s could not be reopened while saving.\n\nAny changes to the file while saving (i.e. compression "
    "artifacts) will not be reflected in the current document.";

// The undo copy goes only while its state is kUndoCopyMade. Not to be called once KeepUndoReadable
// has bound the copy, because the content's source reads that file from then on.
void DeleteTemporaryFiles(const SaveJob& job) {
  DeleteFileA(job.tempFile.c_str());
  if (job.undoCopyState == SaveJob::kUndoCopyMade) {
    DeleteFileA(job.undoCopyFile.c_str());
  }
}

}  // namespace

DocumentSaver::DocumentSaver(DocCommandProcessor& processor, DocOpSubmitter& submitter, PluginCatalog& catalog,
                             QuestionBox& boxes, HWND mainWindow)
    : m_processor(processor), m_submitter(submitter), m_catalog(catalog), m_boxes(boxes), m_mainWindow(mainWindow) {}

int DocumentSaver::Tell(const char* format, const String& path, uint32_t type, uint32_t boxId, uint32_t flags) {
  String text;
  text.Format(format, path);
  return m_boxes.Ask(m_mainWindow, text, kProgramTitle, type, boxId, flags);
}

Status DocumentSaver::SaveDocument(int32_t exportIndex, const ParameterSet* options, const String& target,
                                   OpDocument& document, const String& documentPath, bool reloadAfterSave,
                                   uint32_t saveMode) {
  const PluginEntry* entry = m_catalog.entry(exportIndex);
  if (!entry || !entry->instance) {
    return kStatusFailed;
  }
  // The writer reads a copy made now, and a copy is only good while nothing else runs.
  if (document.Busy() || m_submitter.HasRunning(document.Id())) {
    return kStatusDocumentBusy;
  }
  const DWORD attributes = GetFileAttributesA(target.c_str());
  // A target that doesn't exist yet gives INVALID_FILE_ATTRIBUTES, which has all bits set and
  // would look read-only without the first test.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    if (Tell(kReadOnly, target, MB_YESNOCANCEL | MB_ICONQUESTION, kReadOnlyBox, kReadOnlyFlags) != IDYES) {
      return kStatusFailed;
    }
    if (!SetFileAttributesA(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
      Tell(kNotWritable, target, MB_ICONEXCLAMATION, kWarningBox, 0);
      return kStatusFailed;
    }
  }
  const FrameSettings& settings = Preferences();
  const String targetFolder = FolderOf(target);
  // A folder path of 259 characters still passes; from 260 on the temporary folder is used even
  // with the setting on.
  const bool sameFolder = settings.Undo_SaveInSameDir != 0 && targetFolder.GetLength() < int(kSameFolderLimit);
  String tempFile;
  // The temporary file takes the target's extension. Once it has its name, both later failure
  // exits of this method delete it.
  if (MakeUniqueFileName(sameFolder ? targetFolder.c_str() : settings.TemporaryFolder.c_str(), "PIO", 0,
                         ExtensionOf(target).c_str(), tempFile) != 0) {
    Tell(kCouldNotSave, target, MB_ICONEXCLAMATION, kWarningBox, 0);
    return kStatusFailed;
  }
  RefPtr<DocData> current = document.Content();
  RefPtr<DocData> working(new DocData(current->Manager()));
  // Starts as a failure, so an unsupported kind, a failed copy or a path that can't be converted
  // ends in the same branch as a writer that doesn't open.
  HRESULT opened = E_FAIL;
  PluginRef<IExportWriter> writer;
  WCHAR widePath[kWidePathUnits];
  const uint32_t kind = document.Kind();
  if ((kind == kDocKindBitmap || kind == kDocKindAnimation) && current->CopyTo(*working, false) == kStatusOk &&
      ToWidePath(tempFile, widePath)) {
    IExportWriter* made = nullptr;
    opened = m_catalog.CreateInstance(exportIndex, IID_IExportWriter, reinterpret_cast<void**>(&made));
    writer.Adopt(SUCCEEDED(opened) ? made : nullptr);
    if (writer && options && options->count() > 0) {
      opened = writer->SetParams(options->values(), options->count(), FALSE);
    }
    if (writer && SUCCEEDED(opened)) {
      opened = writer->Open(working.Get(), widePath);
    }
    // Covers a creation that reports success but gives no object. It also replaces the code of a
    // failed creation, which therefore always shows the message.
    if (!writer) {
      opened = E_FAIL;
    }
  }
  if (FAILED(opened)) {
    DeleteFileA(tempFile.c_str());
    if (opened != kAborted) {
      Tell(kCouldNotSave, target, MB_ICONEXCLAMATION, kWarningBox, 0);
    }
    return kStatusFailed;
  }
  RefPtr<SaveJob> job(new SaveJob);
  job->writerState = 1;
  job->exportIndex = exportIndex;
  job->tempFile = tempFile;
  job->target = target;
  job->exportFilter = writer;
  job->saveMode = saveMode;
  job->sourcePath = documentPath;
  job->docKind = kind;
  job->reloadAfterSave = reloadAfterSave;
  job->completion = this;
  // The job holds the writer from here on, so resetting its exportFilter is enough to let go of it
  // when the submit fails.
  writer.Reset();

  auto request = std::make_unique<DocOpRequest>();
  request->document.Set(&document);
  request->code = kDocOpSaveFile;
  request->params = job.Get();
  // The request needs a reference of its own, as the one in the local job ends when this method
  // returns.
  request->params->AddRef();
  request->progressText = "Saving";
  request->undoName = "Save File";
  request->working = working;
  const Status submitted = m_submitter.Submit(std::move(request));
  // kStatusPending means the operation was accepted and ends later, so the caller gets kStatusOk
  // for it too.
  if (submitted != kStatusOk && submitted != kStatusPending) {
    // Nothing ran: the writer was closed with the record.
    job->exportFilter.Reset();
    DeleteFileA(tempFile.c_str());
    return kStatusFailed;
  }
  return kStatusOk;
}

// The earlier undo states read their cells from the "PUn" copy from now on.
Status DocumentSaver::KeepUndoReadable(DocOpTask& task, SaveJob& job) {
  if (job.undoCopyState == SaveJob::kNoUndoCopy) {
    return kStatusOk;
  }
  bool bound = false;
  RefPtr<DocData> current = task.document->Content();
  if (job.undoCopyState == SaveJob::kUndoCopyMade && job.docKind == kDocKindAnimation && current->SourceId() != 0) {
    IImportReader* made = nullptr;
    WCHAR widePath[kWidePathUnits];
    uint32_t kind = 0;
    if (SUCCEEDED(m_catalog.CreateInstance(job.undoCopyFilterIndex, IID_IImportReader, reinterpret_cast<void**>(&made))) &&
        made) {
      PluginRef<IImportReader> reader;
      reader.Adopt(made);
      // The source is replaced only after the copy has opened and told its kind, so an unreadable
      // copy leaves the content on its present source.
      bound = ToWidePath(job.undoCopyFile, widePath) && SUCCEEDED(made->Open(widePath)) &&
              SUCCEEDED(made->GetDocKind(&kind)) &&
              current->Manager().ReplaceSource(current->SourceId(), made, kSourceDeleteFile,
                                               job.undoCopyFile.c_str()) == kStatusOk;
    }
  }
  if (bound) {
    return kStatusOk;
  }
  if (Tell(kUndoLost, job.target, MB_YESNOCANCEL | MB_ICONQUESTION, kUndoLostBox, kRememberedFlags) != IDYES) {
    return kStatusGaveUp;
  }
  // Makes FinishSave discard the document's history once the file is in place.
  job.undoCopyState = SaveJob::kUndoCopyFailed;
  return kStatusOk;
}

// Without a completed run only the cleanup is left, and a cancelled save shows no message.
// Otherwise the undo data comes first, then the file, the commit and the history; a failure at one
// of them keeps the later ones from running.
Status DocumentSaver::FinishSave(DocOpTask& task, SaveJob& job, bool ran) {
  if (!ran) {
    DeleteTemporaryFiles(job);
    if (!task.cancelled && task.result != kStatusCancelled) {
      Tell(kCouldNotSave, job.target, MB_ICONEXCLAMATION, kWarningBox, 0);
    }
    return task.result;
  }
  Status status = KeepUndoReadable(task, job);
  if (status != kStatusOk) {
    DeleteTemporaryFiles(job);
    return status;
  }
  const bool undoLost = job.undoCopyState == SaveJob::kUndoCopyFailed;
  // Only a notice: the file is still replaced, but nothing is committed, and the document keeps
  // the content it has.
  if (job.rereadState == SaveJob::kNotReread) {
    Tell(kNotReopened, job.target, MB_ICONEXCLAMATION, kNotReopenedBox, kRememberedFlags);
  }
  status = ReplaceTarget(job.tempFile, job.target);
  const bool reread = job.rereadState == SaveJob::kReread;
  if (status != kStatusOk && reread && job.docKind == kDocKindAnimation) {
    // The animation keeps the content it had, its cells read from their
    // source or the undo copy: without the read-back file the save is undone.
    DeleteFileA(job.tempFile.c_str());
    return kStatusSaveUndone;
  }
  if (status == kStatusOk && reread) {
    status = CommitOperation(m_processor, task);
  }
  const int32_t id = static_cast<int32_t>(task.document->Id());
  // Comes after the commit, so a step recorded there goes as well. With undoLost the history is
  // dropped even when Undo_KeepUndoAfterSave is on.
  if (status == kStatusOk && (undoLost || Preferences().Undo_KeepUndoAfterSave == 0)) {
    ExecuteCommand(m_processor, kCmdDiscardAll, id);
  }
  return status;
}

// The handler holds both objects by reference, so they have to live as long as the processor can
// run it.
void InstallSaveCommand(DocCommandProcessor& processor, DocumentSaver& saver, DocumentPaths& paths) {
  processor.SetHandler(CmdCode::SaveFile, [&saver, &paths](CmdContext& context) -> Status {
    if (!context.call) return kStatusInvalidArgument;
    const String* target = CallPointer<const String>(context);
    // Narrowed the way SaveFile widened it: -1 travels as 0xFFFFFFFF and comes back as -1.
    const auto exportIndex = static_cast<int32_t>(static_cast<uint32_t>(va_arg(*context.call, uintptr_t)));
    const ParameterSet* options = CallPointer<const ParameterSet>(context);
    // Steps over SaveFile's further argument; without this read saveMode would receive its value.
    va_arg(*context.call, uintptr_t);
    const auto saveMode = static_cast<uint32_t>(va_arg(*context.call, uintptr_t));
    if (!context.document || !target) return kStatusInvalidArgument;
    return saver.SaveDocument(exportIndex, options, *target, *context.document, paths.FilePath(*context.document),
                              Preferences().Undo_ReloadAfterSave != 0, saveMode);
  });
}

Status SaveFile(DocCommandProcessor& processor, int32_t documentId, const String* target, int32_t exportIndex,
                const ParameterSet* options, uint32_t further, uint32_t saveMode) {
  CmdRecord record = MakeCommand(CmdCode::SaveFile, documentId);
  // All five go as uintptr_t, so each has the width the handler's va_arg reads, and in the
  // handler's order: target, index, options, further, mode.
  return processor.Execute(&record, 5, reinterpret_cast<uintptr_t>(target),
                           static_cast<uintptr_t>(static_cast<uint32_t>(exportIndex)),
                           reinterpret_cast<uintptr_t>(options), static_cast<uintptr_t>(further),
                           static_cast<uintptr_t>(saveMode));
}
