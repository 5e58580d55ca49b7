// The executors that insert the images of a file list into the working copy:
// frame import, which reads the files first, and Insert Special, whose list
// already holds its images.
#pragma once

#include "operations/tasks/DocOpThread.h"
#include "pluginhost/catalog/PluginCatalog.h"

constexpr UINT kDocOpImportFrames = 2345;
constexpr UINT kDocOpInsertSpecial = 2346;

void InstallFrameImportExecutors(DocOpExecutors& executors, PluginCatalog& catalog);
