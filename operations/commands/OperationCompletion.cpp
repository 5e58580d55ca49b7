#include "operations/commands/OperationCompletion.h"

#include "operations/commands/OperationCommit.h"

Status CompleteOperation(DocCommandProcessor& processor, ProgressManager& progress, DocOpSubmitter& submitter,
                         DocOpTask* adopted) {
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
  if (good) {
    result = CommitOperation(processor, *task);
  }
  if (!processor.Frame().FindDocumentById(id)) {
    // Nobody will commit a closed document's waiting operations.
    submitter.DropWaiting(id);
    result = kStatusInvalidArgument;
  }
  submitter.Finished(id);
  return result;
}
