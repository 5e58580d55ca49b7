/*
 * Runs a save on the document-operation thread against the task's working copy. Floating pixels
 * are put back first, then an animation that has a source plug-in gets its undo copy, and then the
 * content goes to the job's writer. SaveJob carries the outcome: undoCopyState tells how the copy
 * ended, rereadState how the read-back ended. A cancel or failure before the write still passes
 * through WriteDocument, because the writer is closed there.
 */
#include "operations/executors/SaveExecutor.h"

#include "app/preferences/FrameSettings.h"
#include "framework/core/io/FileSystem.h"
#include "operations/executors/ExecutorSteps.h"
#include "operations/executors/FloatSteps.h"
#include "operations/files/DocumentLoader.h"
#include "operations/files/FileCopy.h"
#include "pluginhost/contract/ContractIds.h"

namespace {

constexpr char kSavingUndo[] = "Saving undo information";
constexpr char kSaving[] = "Saving";
constexpr uint32_t kAnimationInfo = 0x1;
constexpr int32_t kLoadPictureNow = 1;
constexpr int32_t kLoadOnDemand = 2;

// Cells of earlier undo states may be read later from the file the content
// came from, which the move will overwrite: they get a copy of it.
Status MakeUndoCopy(PluginCatalog& catalog, DocOpTask& task, SaveJob& job) {
  DocData& content = *task.working;
  // The state starts as failed and changes only after a complete copy, so each early return leaves
  // a true value behind.
  job.undoCopyState = SaveJob::kUndoCopyFailed;
  String extension;
  if (GetImportFilterExtension(catalog, content.SourcePlugin(), extension) != kStatusOk ||
      MakeUniqueFileName(Preferences().TemporaryFolder.c_str(), "PUn", 0, extension.c_str(), job.undoCopyFile) != 0) {
    // Lacking a file name for the copy does not stop the save: the name is emptied and kStatusOk
    // returned.
    job.undoCopyFile.Empty();
    return kStatusOk;
  }
  if (task.owner) task.owner->SetStatusText(kSavingUndo, false);
  if (task.progress) task.progress->AddSteps(1);
  const Status copied = CopyFileContents(content, job.sourcePath, job.undoCopyFile, false);
  if (copied == kStatusOk) {
    job.undoCopyFilterIndex = content.SourcePlugin();
    job.undoCopyState = SaveJob::kUndoCopyMade;
  } else {
    // The copy deleted what it had written.
    job.undoCopyFile.Empty();
  }
  // Only a cancel ends the save here. After another copy error the save goes on without an undo
  // copy.
  if (copied == kStatusCancelled) {
    return copied;
  }
  if (task.progress) task.progress->SetStep(1);
  const Status reported = content.ReportProgress(0.0f);
  if (reported == kStatusOk && task.owner) task.owner->SetStatusText(kSaving, false);
  return reported;
}

Status SaveDocumentOp(PluginCatalog& catalog, DocOpTask& task, SaveJob& job) {
  DocData& content = *task.working;
  bool cancelled = content.ReportProgress(0.0f) == kStatusCancelled;
  if (!cancelled) {
    const Status dropped = DropFloatingSelection(task);
    if (dropped != kStatusOk) {
      // With the cancelled flag set nothing is written, but the writer is still taken and closed.
      // Its result is ignored in favour of the earlier failure.
      WriteDocument(catalog, task, job, true);
      return dropped;
    }
    job.undoCopyState = SaveJob::kNoUndoCopy;
    if (content.SourcePlugin() != DocDataBase::kNoPlugin && job.docKind == kDocKindAnimation) {
      cancelled = MakeUndoCopy(catalog, task, job) == kStatusCancelled;
    }
  }
  const Status written = WriteDocument(catalog, task, job, cancelled);
  return cancelled ? kStatusCancelled : written;
}

}  // namespace

Status WriteDocument(PluginCatalog& catalog, DocOpTask& task, SaveJob& job, bool cancelled) {
  DocData& content = *task.working;
  content.SetExportPlugin(job.exportIndex);
  PluginRef<IExportWriter> writer = job.exportFilter;
  job.exportFilter.Reset();
  if (!writer || (job.writerState != 1 && job.writerState != 2)) {
    return kStatusFailed;
  }
  // Noted before the read-back clears and refills the content; they later decide whether the
  // submitted selection still fits.
  const int32_t layers = content.LayerCount();
  const int64_t frames = content.FrameCount();
  Status status = cancelled ? kStatusCancelled : content.SaveToWriter(writer.get());
  // Some writers put their file in place only when closed.
  if (FAILED(writer->Close()) && status == kStatusOk) {
    // A failed close counts only when the save itself succeeded, so the first error is the one
    // returned.
    status = kStatusSourceFailed;
  }
  if (cancelled) {
    return kStatusCancelled;
  }
  job.rereadState = SaveJob::kNotReread;
  if (status != kStatusOk) {
    return status;
  }
  // The written content names no source plug-in until the read-back has succeeded and sets the
  // companion filter below.
  content.SetSourcePlugin(DocDataBase::kNoPlugin);
  const int32_t companion = catalog.CompanionIndex(job.exportIndex);
  if (!job.reloadAfterSave) {
    job.rereadState = SaveJob::kRereadNotWanted;
    return kStatusOk;
  }
  if (companion < 0) {
    return kStatusOk;
  }
  // Flags of 0x3 contain bit 0x1, so the cells are read on demand and rereadFilter must stay open;
  // flags of 0x2 load the picture at once.
  const int32_t mode = (content.Info().flags & kAnimationInfo) ? kLoadOnDemand : kLoadPictureNow;
  if (LoadFileWithFilter(catalog, job.tempFile, companion, content, job.rereadFilter, mode) != kStatusOk) {
    // The working copy is cleared: the completion must not commit it.
    return kStatusOk;
  }
  content.SetSourcePlugin(companion);
  job.rereadState = SaveJob::kReread;
  FrameLayerSelection after;
  // Layers and frames are judged separately. If two layers come back as one, 1 differs from 2 and
  // layer 0 is selected, while an unchanged frame count still keeps the submitted frames.
  if (content.LayerCount() == layers) {
    after.AssignLayers(task.submitted);
    after.SetCurrentLayer(task.submitted.CurrentLayer());
  } else {
    after.AddLayer(0);
  }
  if (content.FrameCount() == frames) {
    after.AssignFrames(task.submitted);
    after.SetCurrentFrame(task.submitted.CurrentFrame());
  } else {
    after.AddFrame(0);
  }
  task.after = after;
  return kStatusOk;
}

void InstallSaveExecutor(DocOpExecutors& executors, PluginCatalog& catalog) {
  // The catalogue is captured by reference and must outlive the executor table. The cast gives
  // null for a missing record as well as for one of another type.
  executors.Set(kDocOpSaveFile, [&catalog](DocOpThread&, DocOpTask& task, RefObject* params) -> Status {
    SaveJob* job = dynamic_cast<SaveJob*>(params);
    return job ? SaveDocumentOp(catalog, task, *job) : kStatusInvalidArgument;
  });
}
