// The save operation on a document-operation thread: the copy of the file
// the document was read from, which earlier undo states may still read
// cells from, then the write into the temporary file and, when wanted, the
// read-back of what was written into the working copy.
#pragma once

#include "operations/files/SaveJob.h"
#include "operations/tasks/DocOpThread.h"
#include "pluginhost/catalog/PluginCatalog.h"

// Takes the writer out of the job and always closes it. 0, 0x50001 when
// cancelled, 0x40002 without a writer, else the writer's failure; a writer
// that fails to close has failed (0x3e80002).
Status WriteDocument(PluginCatalog& catalog, DocOpTask& task, SaveJob& job, bool cancelled);

void InstallSaveExecutor(DocOpExecutors& executors, PluginCatalog& catalog);
