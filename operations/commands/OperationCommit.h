// Accepting a finished operation's result on the UI thread: its working
// copy becomes the document's content (a drawing step exchanges only its
// tiles) and the replaced content becomes an undo step. The main frame adds
// the redraws of the operation's change kind.
#pragma once

#include <cstdint>

#include "operations/commands/DocCommandProcessor.h"
#include "operations/tasks/DocOpTask.h"

// 0; 0x30002 when the document is gone, whose result is then dropped.
Status CommitOperation(DocCommandProcessor& processor, DocOpTask& task);
