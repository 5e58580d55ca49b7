/*
 * Closes out one operation in a fixed order: its progress ends first, then its result is committed
 * or handed to the save's completion, and last the submitter hears that the document's operation
 * is finished.
 */
#include "operations/commands/OperationCompletion.h"

#include "operations/commands/OperationCommit.h"
#include "operations/files/SaveJob.h"

Status CompleteOperation(DocCommandProcessor& processor, ProgressManager& progress, DocOpSubmitter& submitter,
                         DocOpTask* adopted) {
  // The RefPtr takes a reference of its own, so the adopted one can go at once and the task lives
  // until this function returns.
  RefPtr<DocOpTask> task(adopted);
  adopted->Release();
  const uint32_t id = task->document->Id();
  const bool good = task->result == kStatusOk && !task->cancelled;
  const uint32_t status = good
                              ? ProgressChannels::kStatusDone
                              : (task->cancelled ? ProgressChannels::kStatusCancelled : ProgressChannels::kStatusError);
  if (task->owner) {
    progress.EndOwnerTask(*task->owner, status);
  }
  Status result = good ? kStatusOk : task->result;
  SaveJob* save = task->opcode == kDocOpSaveFile ? dynamic_cast<SaveJob*>(task->params.Get()) : nullptr;
  if (save && save->completion) {
    // A save commits only what it read back, once the file is in place.
    result = save->completion->FinishSave(*task, *save, good);
  } else if (good) {
    result = CommitOperation(processor, *task);
  }
  // Looked up after the commit or the save, and a missing document overrides whatever status they
  // gave.
  if (!processor.Frame().FindDocumentById(id)) {
    // Nobody will commit a closed document's waiting operations.
    submitter.DropWaiting(id);
    result = kStatusInvalidArgument;
  }
  submitter.Finished(id);
  return result;
}
