// The records a plug-in dialog and its preview worker exchange. Each is
// handed over with its message: the receiver adopts the reference.
#pragma once

#include <cstdint>

#include "framework/core/base/RefObject.h"
#include "framework/core/base/RefPtr.h"
#include "framework/core/base/String.h"
#include "imaging/document/DocData.h"
#include "imaging/document/FrameLayerSelection.h"
#include "imaging/document/ParameterSet.h"
#include "operations/progress/ProgressTask.h"
#include "pluginhost/contract/IFileFilter.h"
#include "pluginhost/tools/PluginRef.h"
#include "pluginhost/tools/ToolSet.h"

// Thread messages to the worker (wParam the dialog window, lParam the record).
constexpr UINT MsgJobTransitionPreview = 2318;
constexpr UINT MsgJobRenderItem = 2319;
constexpr UINT MsgJobFlushTransition = 2320;
constexpr UINT MsgJobFilterPreview = 2321;
constexpr UINT MsgJobFilterBlock = 2322;
constexpr UINT MsgJobFlushFilter = 2323;
// To the dialog: wParam the step's result, lParam 0.
constexpr UINT MsgJobResult = 2372;
// Both ways: the request, and the answer with wParam the status.
constexpr UINT MsgJobSavePreview = 2373;

class FilterPreviewJob : public RefObject {
 public:
  uint32_t vary = 0;
  ParameterSet start;
  // Only with vary.
  ParameterSet end;
  // The plug-in's ProgID.
  String name;
  uint32_t currentFrame = 0;
  FrameLayerSelection selection;
  // The scaled image in preview-window pixels.
  RECT rect = {0, 0, 0, 0};
  // Preview pixels per document pixel, at most 1.
  double scale = 1.0;
  RefPtr<DocData> source;
};

class FilterStepResult : public RefObject {
 public:
  uint32_t vary = 0;
  ParameterSet start;
  ParameterSet end;
  // Positions in the selection's frame and layer lists; layer -1 before any rendering.
  int32_t framePos = 0;
  int32_t layerPos = -1;
  FrameLayerSelection selection;
  RefPtr<DocData> source;
  RefPtr<DocData> preview;
  // 1 when the worker could not do what was asked (not when the work was stale).
  uint32_t failed = 0;
};

// The next step the dialog asks for: a result's fields and the dialog's tools.
class FilterStepJob : public FilterStepResult {
 public:
  RefPtr<ToolSet> tools;
};

// Also the record of a transition frame job.
class TransitionStepResult : public RefObject {
 public:
  int32_t framePos = 0;
  // Position in the selection's layer list; -1 before any rendering.
  int32_t itemPos = -1;
  FrameLayerSelection selection;
  RefPtr<DocData> source;
  RefPtr<DocData> preview;
  // The first selected frame of the document.
  uint32_t firstFrame = 0;
  // 1 when the worker could not do what was asked (not when the work was stale).
  uint32_t failed = 0;
};
using TransitionPreviewJob = TransitionStepResult;

class SavePreviewJob : public RefObject {
 public:
  // The temporary file goes with the job: the reader that read it is let go first.
  ~SavePreviewJob() override;
  // Deletes the temporary file now, after letting go of its reader.
  void DiscardFile();

  RefPtr<DocData> source;
  // The export plug-in's ProgID and values.
  String name;
  ParameterSet values;
  RefPtr<ProgressTask> task;
  // Empty when none was written.
  String tempPath;
  RefPtr<DocData> loaded;
  PluginRef<IImportFilter> reader;
};
