/*
 * Fills the executor table by calling the installer of each group in turn. The plug-in catalogue
 * goes to the groups that take one, and the printer goes to the drop and print group alone.
 */
#include "operations/executors/InstallExecutors.h"

#include "operations/executors/ClipboardExecutors.h"
#include "operations/executors/DrawExecutor.h"
#include "operations/executors/DropPrintExecutors.h"
#include "operations/executors/ExportExecutor.h"
#include "operations/executors/FrameExecutors.h"
#include "operations/executors/FrameImportExecutors.h"
#include "operations/executors/ImageExecutors.h"
#include "operations/executors/LayerExecutors.h"
#include "operations/executors/PluginExecutors.h"
#include "operations/executors/SaveExecutor.h"
#include "operations/executors/SelectionExecutors.h"

// The frame import and plug-in executors keep hold of the catalogue after this call, so it must
// live as long as the table is used.
void InstallDocOpExecutors(DocOpExecutors& executors, PluginCatalog& catalog, DocumentPrinter* printer) {
  InstallFrameExecutors(executors);
  InstallFrameImportExecutors(executors, catalog);
  InstallExportExecutor(executors, catalog);
  InstallLayerExecutors(executors);
  InstallImageExecutors(executors);
  InstallPluginExecutors(executors, catalog);
  InstallDrawExecutor(executors);
  InstallSelectionExecutors(executors);
  InstallClipboardExecutors(executors);
  InstallSaveExecutor(executors, catalog);
  InstallDropPrintExecutors(executors, printer);
}
