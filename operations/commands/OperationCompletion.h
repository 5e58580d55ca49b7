// What the main frame does with a finished operation (MsgDocOpDone): the
// document's progress task ends with the operation's status, a good result
// is committed as an undo step, a failed, cancelled or orphaned one is
// dropped, a save ends through the completion it carries, and the
// document's next waiting operation goes. The frame adds
// the redraws of the operation's change kind.
#pragma once

#include "operations/commands/DocCommandProcessor.h"
#include "operations/progress/ProgressManager.h"
#include "operations/submission/DocOpSubmitter.h"

// Adopts the task reference the message carried. 0, the operation's own
// failure, or 0x30002 when its document is gone.
Status CompleteOperation(DocCommandProcessor& processor, ProgressManager& progress, DocOpSubmitter& submitter,
                         DocOpTask* task);
