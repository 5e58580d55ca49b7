// What a draw surface needs of the layers above it: the active document
// window, the submission of document operations, the progress of the task it
// draws for and the current colours. The document windows and the
// operations implement it; the canvas and each operation hand one over.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/RefPtr.h"
#include "imaging/base/Status.h"
#include "imaging/document/CurrentColors.h"
#include "imaging/document/FrameLayerSelection.h"
#include "pluginhost/surface/DrawOpParams.h"

// The running task's progress (ReportProgress with step -2, ProgressTask::SetFrozen).
class DrawProgress {
 public:
  // 0 to go on; anything else once the user has cancelled.
  virtual Status Report(float fraction) = 0;
  virtual void SetFrozen(bool frozen) = 0;
  // No current task, or one that is not frozen.
  virtual bool IsEnabled() = 0;

 protected:
  ~DrawProgress() = default;
};

class DrawSurfaceHost {
 public:
  virtual bool HasActiveWindow() = 0;
  // ImageWin::GetMultiFrameDraw: 0 current frame, 1 selected frames, 2 all frames.
  virtual uint32_t MultiFrameDraw() = 0;
  // The reel's selected frames, ascending; false when the window has no reel.
  virtual bool ReelFrames(std::vector<uint32_t>& frames) = 0;
  // The window's layer selection.
  virtual void LayerSelection(FrameLayerSelection& selection) = 0;
  // SubmitDocOp of the draw operation.
  virtual Status SubmitDrawOp(const RefPtr<DrawOpParams>& params) = 0;
  // The application's current colours, used on the user-interface thread.
  virtual CurrentColors& Colors() = 0;

 protected:
  ~DrawSurfaceHost() = default;
};
