// Every executor this library has, put into the pool's table once at start-up.
#pragma once

#include "operations/base/DocumentPrinter.h"
#include "operations/tasks/DocOpThread.h"
#include "pluginhost/catalog/PluginCatalog.h"

// The catalogue is the one saving and frame import and export find their
// filters in; the printer is the main frame's print job (none: no printing).
void InstallDocOpExecutors(DocOpExecutors& executors, PluginCatalog& catalog, DocumentPrinter* printer);
