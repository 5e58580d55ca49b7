// Every executor this library has, put into the pool's table once at start-up.
#pragma once

#include "operations/tasks/DocOpThread.h"
#include "pluginhost/catalog/PluginCatalog.h"

// The catalogue is the one saving and frame import find their filters in.
void InstallDocOpExecutors(DocOpExecutors& executors, PluginCatalog& catalog);
