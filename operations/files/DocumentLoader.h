// Opening files on the UI thread: the import filters of the catalogue are
// probed in order until one accepts the file, and the opened filter goes to
// the file thread with its job. Also the synchronous read through a given
// import filter that saving and the save preview use.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "imaging/document/DocData.h"
#include "operations/files/ImportProbe.h"
#include "operations/files/LoadJob.h"
#include "operations/progress/ProgressFrame.h"
#include "operations/progress/ProgressManager.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/tools/PluginRef.h"

// LoadDocument flags.
constexpr uint32_t kLoadQuiet = 0x1;

class DocumentLoader {
 public:
  DocumentLoader(PluginCatalog& catalog, ProgressManager& progress, QuestionBox& boxes, IHostUI* hostUI,
                 HWND mainWindow, uint32_t eraseFlag);

  // The file thread the accepted jobs are posted to.
  void SetFileThread(uint32_t threadId) { m_fileThread = threadId; }

  // 0 once the job is posted; 0x60001 when this file failed (the caller may go on).
  Status LoadDocument(const String& path, const String& title, uint32_t flags);
  // The box for a job the file thread could not read, unless it is quiet.
  void TellUnreadable(const LoadJob& job);

 private:
  ImportProbe TryFilter(int32_t index, const String& path, const WCHAR* widePath, const String& title, bool quiet,
                        Status& posted);
  void Tell(const char* format, const String& path);

  PluginCatalog& m_catalog;
  ProgressManager& m_progress;
  QuestionBox& m_boxes;
  IHostUI* m_hostUI;
  HWND m_mainWindow;
  uint32_t m_eraseFlag;
  uint32_t m_fileThread = 0;
};

// Reads the file into the target through a new instance of the import filter
// at the index, left open in the holder for the cells read on demand.
// 0x30002 for index -2, 0x40002 when the filter cannot be made or refuses
// the file, else the content's load result.
Status LoadFileWithFilter(PluginCatalog& catalog, const String& path, int32_t index, DocData& target,
                          PluginRef<IImportReader>& holder, int32_t loadMode);

// The extension of the file type an import filter reads: 0x10002 for an
// export filter's entry, 0x40002 when it cannot be read.
Status GetImportFilterExtension(PluginCatalog& catalog, int32_t index, String& extension);
