// The frame export on a document-operation thread: each planned frame of the
// working copy written to its file, in the order of the plan.
#pragma once

#include "operations/tasks/DocOpThread.h"
#include "pluginhost/catalog/PluginCatalog.h"

constexpr UINT kDocOpExportFrames = 2344;

void InstallExportExecutor(DocOpExecutors& executors, PluginCatalog& catalog);
