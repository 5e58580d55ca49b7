/*
 * A tool's shape is drawn again on each submitted frame of the current layer, through one drawing
 * surface bound to the task. For each frame the run points the surface at the cell, begins an edit
 * with a new cell, brings in the pixels under a floating selection if the frame is the current
 * one, and lets the tool plug-in draw. The plug-in instances are used for this run alone and
 * terminated when it ends, so the run object must outlive all drawing.
 */
#include "operations/executors/DrawExecutor.h"

#include "operations/executors/ExecutorSteps.h"
#include "operations/executors/TaskDrawProgress.h"
#include "pluginhost/surface/DrawOpParams.h"

namespace {

class DrawRun {
 public:
  // The tool set is dereferenced here, so DrawOperation must have checked it before a run is
  // built.
  DrawRun(DocOpTask& task, DrawOpParams& params) : task_(task), params_(params), tools_(*params.tools), progress_(task) {}
  ~DrawRun() {
    // The instances were made for this run alone.
    for (IPlugin* plugin : {static_cast<IPlugin*>(tools_.toolInstance.get()),
                            static_cast<IPlugin*>(tools_.brushInstance.get()),
                            static_cast<IPlugin*>(tools_.outlineInstance.get()),
                            static_cast<IPlugin*>(tools_.fillInstance.get())}) {
      if (plugin) plugin->Terminate();
    }
  }
  DrawRun(const DrawRun&) = delete;
  DrawRun& operator=(const DrawRun&) = delete;

  Status Run() {
    BindSurface(surface_, task_, params_.tools, progress_);
    // The tool replays the points the canvas gave it.
    surface_.SetRowsFromBottom(true);
    surface_.SetProgressTotal(1);
    DrawSurfaceSlots& slots = surface_.Slots();
    slots.tool = tools_.toolInstance;
    slots.brush = tools_.brushInstance;
    slots.outlineFilter = tools_.outlineInstance;
    slots.fillFilter = tools_.fillInstance;
    // The floating state is read from the reference document when the task has one, and from the
    // working copy otherwise.
    DocData& reference = task_.reference ? *task_.reference : *task_.working;
    const bool floating = reference.Selection().IsFloating() != 0;
    const SortedIndexArray& frames = task_.submitted.Frames();
    const int64_t current = task_.submitted.CurrentFrame();
    bool currentDrawn = false;
    Status status = kStatusOk;
    for (int32_t i = 0; i < frames.Count(); ++i) {
      status = ReportAtStep(task_, i, 0.0f);
      if (status != kStatusOk) break;
      const bool isCurrent = frames.At(i) == current;
      currentDrawn = currentDrawn || isCurrent;
      // The transfer happens on the current frame only, and the last frame is told apart because
      // auto-selection applies to it alone. With frames 2, 4 and 7 and current frame 4, the second
      // pass transfers and the third may select.
      status = DrawFrame(frames.At(i), floating && isCurrent, i + 1 == frames.Count());
      if (status != kStatusOk || Cancelled()) break;
    }
    // When the current frame is not among the drawn ones, the floating pixels' rectangle still has
    // to reach its cell, so that cell gets an edit without any drawing.
    if (status == kStatusOk && floating && !currentDrawn && !Cancelled()) status = TransferFloatOnly(current);
    if (status == kStatusOk) status = ReportAtStep(task_, -1, 1.0f);
    return status == kStatusOk ? task_.working->Selection().ClearIfEmpty() : status;
  }

 private:
  bool Cancelled() const { return progress_.Refused() || (task_.progress && task_.progress->IsCanceled()); }

  // In mode 0 without a copy the cell starts with no tiles; what is drawn
  // takes the former pixels of its tiles first, so only they become new.
  Status DrawFrame(int64_t frame, bool transfer, bool last) {
    surface_.SetCell(task_.submitted.CurrentLayer(), static_cast<int32_t>(frame));
    Status status = surface_.BeginEdit(FALSE, DrawSurface::kEditNewCell);
    if (status == kStatusOk && transfer) status = TransferFloatRect();
    if (status == kStatusOk) status = DrawShape();
    if (status == kStatusOk && last && tools_.prefs.autoSelectLastDrawn) {
      // The same shape is drawn a second time in selection mode. The mode is switched off again
      // whatever the result, because the surface is shared by the whole run.
      surface_.SetSelectionMode(true);
      status = DrawShape();
      surface_.SetSelectionMode(false);
    }
    // Errors the surface met while writing are fetched here, since the tool may have returned
    // success. The backup is freed on success and on failure alike, before the next cell is set.
    if (status == kStatusOk) status = surface_.WriteStatus();
    surface_.FreeBackup();
    return status;
  }

  // The pixels under the floating selection's rectangle come into the cell.
  Status TransferFloatRect() {
    RECT bounds{};
    // No bounds means there is nothing to bring over, which is not an error.
    if (FAILED(task_.working->Selection().GetBounds(&bounds))) return kStatusOk;
    return SUCCEEDED(surface_.PrepareRect(&bounds)) ? kStatusOk : surface_.WriteStatus();
  }

  Status TransferFloatOnly(int64_t frame) {
    surface_.SetCell(task_.submitted.CurrentLayer(), static_cast<int32_t>(frame));
    Status status = surface_.BeginEdit(FALSE, DrawSurface::kEditNewCell);
    if (status == kStatusOk) status = TransferFloatRect();
    surface_.FreeBackup();
    return status;
  }

  // A plug-in that fails because the user cancelled reports the cancel.
  Status DrawShape() {
    IPixelFilter* brush = tools_.brushInstance.get();
    if (brush && FAILED(brush->PrepareTip(&surface_))) return PluginFailure();
    const bool drawn = SUCCEEDED(tools_.toolInstance->Draw(&surface_, &params_.area));
    // The tip is released even when the drawing failed, so each successful PrepareTip has its
    // ReleaseTip. Without a brush both steps count as done.
    const bool released = !brush || SUCCEEDED(brush->ReleaseTip(&surface_));
    return drawn && released ? kStatusOk : PluginFailure();
  }
  Status PluginFailure() const { return Cancelled() ? kStatusCancelled : kStatusSourceFailed; }

  DocOpTask& task_;
  DrawOpParams& params_;
  ToolSet& tools_;
  TaskDrawProgress progress_;
  // Declared after the progress object it is bound to, so it is destroyed before it.
  DrawSurface surface_;
};

Status DrawOperation(DocOpTask& task, DrawOpParams& params) {
  if (!params.tools || !params.tools->toolInstance) return kStatusFailed;
  DrawRun run(task, params);
  return run.Run();
}

}  // namespace

void InstallDrawExecutor(DocOpExecutors& executors) {
  executors.Set(kDocOpDrawOperation, WithRecord<DrawOpParams>(DrawOperation));
}
