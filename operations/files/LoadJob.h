// One file being opened: probed on the UI thread, read on the file thread and
// handed to the main frame, which makes its document from the content.
#pragma once

#include <cstdint>

#include "framework/core/base/RefObject.h"
#include "framework/core/base/RefPtr.h"
#include "framework/core/base/String.h"
#include "imaging/document/DocData.h"
#include "operations/base/OpDocument.h"
#include "operations/progress/ProgressTask.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/tools/PluginRef.h"

// To the file thread: lParam the job, whose one reference goes with it.
constexpr UINT MsgOpenFile = 2306;
// Saving runs as a document operation; the file thread only refuses this.
constexpr UINT MsgSaveFileIo = 2307;
// To the main window: lParam the job read, its reference passed on; a job
// whose read failed comes back without content.
constexpr UINT MsgFileOpened = 2312;
constexpr UINT MsgFileSaved = 2313;

class LoadJob : public RefObject {
 public:
  String title;
  String path;
  uint32_t docKind = 0;
  // No box for this file (the LoadDocument flag).
  bool quiet = false;
  int32_t filterIndex = DocDataBase::kNoPlugin;
  // The accepting filter, opened on the file; the file thread takes it out.
  PluginRef<IImportReader> filter;
  RefPtr<DocData> content;
  RefPtr<ProgressTask> progress;
  // Filled by the main frame.
  RefPtr<OpDocument> document;
};
