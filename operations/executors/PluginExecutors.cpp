/*
 * Runs plug-ins on the working copy: filters on its cells, transitions over a range of frames and
 * modifiers on the selection. Each plug-in is looked up by name within its category, and floating
 * pixels and a pending transform are settled before it draws. Filters and modifiers work through a
 * DrawSurface bound to the task, transitions through a TransitionHost. A plug-in that fails makes
 * the whole operation fail.
 */
#include "operations/executors/PluginExecutors.h"

#include <cstring>
#include <memory>
#include <new>

#include "operations/base/FreshPlugin.h"
#include "operations/executors/ExecutorSteps.h"
#include "operations/executors/FloatSteps.h"
#include "operations/executors/TaskDrawProgress.h"
#include "operations/params/PluginParams.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/ISelectionFilter.h"
#include "pluginhost/contract/PluginCategory.h"
#include "pluginhost/surface/DrawSurface.h"
#include "pluginhost/transitions/TransitionHost.h"

namespace {

constexpr int32_t kBlockSide = 256;
// 256 x 256 pixels of four 16-bit channels.
constexpr size_t kBlockBytes = size_t{kBlockSide} * kBlockSide * 4 * sizeof(uint16_t);
// A tenth of a second, in nanoseconds. RebuildRange replaces it with the requested delay as soon
// as the frame is in.
constexpr int64_t kInsertedFrameDelayNs = 100000000;

// Floating pixels go back into their layer and a pending transform becomes the selection.
Status SettleSelection(DocOpTask& task) {
  const Status status = DropFloatingSelection(task);
  return status == kStatusOk ? task.working->Selection().FlattenTransform(false) : status;
}

RECT WorkRectangle(DocData& content) {
  // The whole image is the fallback, used without a selection and also when its bounds cannot be
  // read.
  RECT area = {0, 0, static_cast<LONG>(content.Info().width), static_cast<LONG>(content.Info().height)};
  RECT bounds{};
  if (content.Selection().HasSelection() && SUCCEEDED(content.Selection().GetBounds(&bounds))) area = bounds;
  return area;
}

// One application of a filter to all selected cells, with the state its blocks share. It keeps
// references to the task, the parameters and the filter, which must outlive it.
class FilterRun {
 public:
  FilterRun(DocOpTask& task, FilterParams& params, IColorFilter& filter)
      : task_(task), params_(params), filter_(filter), progress_(task) {}

  Status Run() {
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kBlockBytes]);
    if (!buffer) return kStatusOutOfMemory;
    // The member only borrows the array, which is freed when Run returns.
    buffer_ = buffer.get();
    BindSurface(surface_, task_, params_.tools, progress_);
    if (params_.startValues.count() > 0 && FAILED(SetValues(filter_, params_.startValues))) return kStatusFailed;
    Status status = SettleSelection(task_);
    if (status != kStatusOk) return status;
    area_ = WorkRectangle(*task_.working);
    // The division rounds down and one is added, so a width of 300 gives two columns. A width of
    // 256 also gives two, the second lying beyond the area.
    columns_ = (area_.right - area_.left) / kBlockSide + 1;
    rows_ = (area_.bottom - area_.top) / kBlockSide + 1;
    const SortedIndexArray& frames = task_.submitted.Frames();
    const SortedIndexArray& layers = task_.submitted.Layers();
    // One step for each block of each cell, the same count that firstStep is worked out from
    // below.
    surface_.SetProgressTotal(static_cast<uint32_t>(frames.Count() * layers.Count() * columns_ * rows_));
    status = surface_.ProgressStep(0);
    for (int32_t i = 0; i < frames.Count() && status == kStatusOk; ++i) {
      // The values are set once per frame, before its layers, so all cells of a frame are filtered
      // alike.
      status = VaryValues(i, frames.Count());
      for (int32_t k = 0; k < layers.Count() && status == kStatusOk; ++k) {
        // The number of blocks done before this cell. With two layers, two columns and three rows,
        // the first cell of the second frame starts at 12.
        status = FilterCell(static_cast<int32_t>(layers.At(k)), static_cast<int32_t>(frames.At(i)),
                            static_cast<uint32_t>((layers.Count() * i + k) * columns_ * rows_));
      }
    }
    return status;
  }

 private:
  // The values of the i-th of n selected frames, from the start set towards the end set.
  Status VaryValues(int32_t i, int32_t n) {
    if (!params_.vary) return kStatusOk;
    ParameterSet values;
    // Each frame starts again from the start set, so the interpolation does not build on the frame
    // before.
    Status status = values.CopyFrom(params_.startValues);
    // Five frames get 0, 0.25, 0.5, 0.75 and 1. A single frame gets 0, which also avoids dividing
    // by zero.
    if (status == kStatusOk) status = values.Interpolate(params_.endValues, n > 1 ? double(i) / (n - 1) : 0.0);
    if (status != kStatusOk) return status;
    return values.count() > 0 && FAILED(SetValues(filter_, values)) ? kStatusFailed : kStatusOk;
  }

  // The cell ends as a full copy: blocks inside a selection write only some
  // tiles, and the others must survive. They are copied after the blocks,
  // so a tile a block replaces is never copied first.
  Status FilterCell(int32_t layer, int32_t frame, uint32_t firstStep) {
    surface_.SetCell(layer, frame);
    Status status = surface_.BeginEdit(FALSE, DrawSurface::kEditNewCell);
    uint32_t step = firstStep;
    for (int32_t c = 0; c < columns_ && status == kStatusOk; ++c) {
      for (int32_t r = 0; r < rows_ && status == kStatusOk; ++r) {
        const LONG left = area_.left + kBlockSide * c;
        const LONG top = area_.top + kBlockSide * r;
        FilterBlock block;
        // Blocks keep their full size at the right and bottom edges and can reach past the work
        // area; bounds tells the filter where that area ends.
        block.area = {left, top, left + kBlockSide, top + kBlockSide};
        block.kind = kBlockPixels64;
        block.pixels = buffer_;
        block.bounds = area_;
        // One buffer serves all blocks, so it is refilled to keep the last block's pixels out of
        // the next.
        std::memset(buffer_, 0xFF, kBlockBytes);
        // A filter that fails is not committed as if it had worked.
        if (FAILED(filter_.Apply(&surface_, &block, 0))) status = kStatusFailed;
        // Asked separately, so that a write problem the surface has recorded stops the run even
        // when the filter reports success.
        if (status == kStatusOk) status = surface_.WriteStatus();
        if (status == kStatusOk) status = surface_.ProgressStep(++step);
      }
    }
    if (status == kStatusOk) status = KeepUnwrittenTiles();
    // Reached on success and failure alike, so a cell that is still in an edit does not keep its
    // backup.
    if (surface_.InEdit()) surface_.FreeBackup();
    return status;
  }

  Status KeepUnwrittenTiles() {
    const ImageInfo& info = task_.working->Info();
    const RECT all = {0, 0, static_cast<LONG>(info.width), static_cast<LONG>(info.height)};
    if (SUCCEEDED(surface_.PrepareRect(&all))) return kStatusOk;
    // The surface's own status is preferred as the more exact one; kStatusFailed is used when it
    // has recorded nothing.
    return surface_.WriteStatus() != kStatusOk ? surface_.WriteStatus() : kStatusFailed;
  }

  DocOpTask& task_;
  FilterParams& params_;
  IColorFilter& filter_;
  TaskDrawProgress progress_;
  DrawSurface surface_;
  uint8_t* buffer_ = nullptr;
  RECT area_{};
  int32_t columns_ = 0;
  int32_t rows_ = 0;
};

Status ApplyFilter(PluginCatalog& catalog, DocOpTask& task, FilterParams& params) {
  int32_t index = -1;
  if (catalog.FindByName(&index, params.pluginName.c_str(), kCategoryFilterMenus) != kStatusOk) return kStatusFailed;
  PluginRef<IColorFilter> filter;
  filter.Adopt(Fresh<IColorFilter>(catalog, index, IID_IColorFilter));
  if (!filter) return kStatusFailed;
  // The run holds only a reference to the filter, so the owning PluginRef has to be declared
  // before it.
  FilterRun run(task, params, *filter.get());
  return run.Run();
}

// The frames strictly between the first and the last make way for count - 2 new ones.
Status RebuildRange(DocData& content, FrameLayerSelection& range, uint32_t count, int64_t delay) {
  // With frames 2 to 6 and a count of 4, frames 3 to 5 are deleted and new ones go in at 3 and 4.
  // The old frame 6 is then at 5, and the range becomes 2 to 5. The count must be at least 2,
  // which RunTransition checks.
  const int64_t first = range.Frames().At(0);
  const int64_t last = range.Frames().At(range.Frames().Count() - 1);
  Status status = last - first > 1 ? content.DeleteFrames(first + 1, last - first - 1) : kStatusOk;
  for (int64_t k = 1; k + 1 < int64_t{count} && status == kStatusOk; ++k) {
    status = content.InsertFrames(first + k, 1, TimeSpan(kInsertedFrameDelayNs), -1);
    if (status == kStatusOk) content.SetFrameDelay(first + k, TimeSpan(delay));
  }
  if (status != kStatusOk) return status;
  // The old frame indices no longer fit, so the range is built anew: the layers are carried over
  // and the frames run on from first.
  FrameLayerSelection rebuilt;
  rebuilt.AssignLayers(range);
  rebuilt.SetCurrentLayer(range.CurrentLayer());
  status = rebuilt.AddFrameRange(static_cast<uint32_t>(first), static_cast<uint32_t>(first + count - 1));
  range = rebuilt;
  return status;
}

Status RunTransition(PluginCatalog& catalog, DocOpTask& task, TransitionParams& params) {
  int32_t index = -1;
  if (catalog.FindByName(&index, params.pluginName.c_str(), kCategoryTransition) != kStatusOk) return kStatusFailed;
  DocData& content = *task.working;
  // The record may be run again (repeat, redo of the command): its range is copied, never changed.
  FrameLayerSelection range;
  range = params.selection;
  if (range.Frames().Count() == 0 || range.Layers().Count() == 0 || !content.SelectionInRange(range) ||
      (params.rebuildFrames && params.frameCount < 2)) {
    return kStatusInvalidArgument;
  }
  // Settled before the frames are rebuilt, while the frame indices still match those the selection
  // was made with.
  Status status = SettleSelection(task);
  if (status == kStatusOk && params.rebuildFrames) status = RebuildRange(content, range, params.frameCount, params.delay);
  if (status != kStatusOk) return status;
  TransitionHost host;
  if (host.Begin(content, catalog, index, params.values.values(), params.values.count(), range, 1.0f) != kStatusOk) {
    return kStatusFailed;
  }
  const SortedIndexArray& frames = range.Frames();
  const SortedIndexArray& layers = range.Layers();
  for (int32_t i = 0; i < frames.Count() && status == kStatusOk; ++i) {
    for (int32_t k = 0; k < layers.Count() && status == kStatusOk; ++k) {
      const auto layer = static_cast<int32_t>(layers.At(k));
      status = content.DetachCell(layer, frames.At(i), true);
      if (status == kStatusOk) status = host.RenderFrame(layer, frames.At(i));
      if (status == kStatusOk) {
        // Layers count as fractions of a frame. In the second of four frames, after the first of
        // two layers, this is (1 + 0.5) / 4 = 0.375.
        status = ReportAtStep(task, 0, (i + static_cast<float>(k) / layers.Count()) / frames.Count());
      }
    }
  }
  // The host is ended before the status is looked at, so a failed or stopped loop ends it too.
  host.End();
  if (status != kStatusOk) return status;
  // What is shown afterwards is put together from three sources: layers from task.after, frames
  // from the range just rendered and the current frame from the submitted selection.
  FrameLayerSelection shown;
  shown.AssignLayers(task.after);
  shown.SetCurrentLayer(task.after.CurrentLayer());
  status = shown.AddFrameRange(frames.At(0), frames.At(frames.Count() - 1));
  shown.SetCurrentFrame(task.submitted.CurrentFrame());
  task.after = shown;
  return status == kStatusOk ? content.ReportProgress(1.0f) : status;
}

Status ModifySelection(PluginCatalog& catalog, DocOpTask& task, ModifySelectionParams& params) {
  Status status = DropFloatingSelection(task);
  if (status == kStatusOk) status = ReportAtStep(task, -3, 0.0f);
  DocData& content = *task.working;
  BitmapSurface& selection = content.Selection();
  // The modifier should meet the selection as it looks, so a pending transform is worked in before
  // the plug-in is even looked up.
  if (status == kStatusOk) status = selection.FlattenTransform(false);
  if (status != kStatusOk) return status;
  int32_t index = -1;
  if (catalog.FindByName(&index, params.pluginName.c_str(), kCategorySelectionFilter) != kStatusOk) {
    return kStatusFailed;
  }
  PluginRef<ISelectionFilter> modifier;
  modifier.Adopt(Fresh<ISelectionFilter>(catalog, index, IID_ISelectionFilter));
  if (!modifier || (params.values.count() > 0 && FAILED(SetValues(*modifier.get(), params.values)))) {
    return kStatusFailed;
  }
  TaskDrawProgress progress(task);
  DrawSurface surface;
  BindSurface(surface, task, params.tools, progress);
  surface.SetProgressTotal(1);
  surface.SetCell(task.submitted.CurrentLayer(), task.submitted.CurrentFrame());
  // The selection reports its progress to the working copy only while the modifier runs. The
  // binding is undone below before the status is tested, so a failure does not leave it in place.
  selection.BindProgress(&content, 1);
  status = surface.ProgressStep(0);
  if (status == kStatusOk && FAILED(modifier->Apply(&surface))) status = kStatusFailed;
  selection.UnbindProgress();
  if (status != kStatusOk) return status;
  // A modifier can leave nothing selected, so this check follows every successful run.
  status = selection.ClearIfEmpty();
  return status == kStatusOk ? content.ReportProgress(1.0f) : status;
}

}  // namespace

void InstallPluginExecutors(DocOpExecutors& executors, PluginCatalog& catalog) {
  // The lambdas copy this pointer and run after the function has returned, so the catalogue must
  // outlive the table.
  PluginCatalog* plugins = &catalog;
  executors.Set(kDocOpApplyFilter, WithRecord<FilterParams>([plugins](DocOpTask& task, FilterParams& params) {
                  return ApplyFilter(*plugins, task, params);
                }));
  executors.Set(kDocOpTransition, WithRecord<TransitionParams>([plugins](DocOpTask& task, TransitionParams& params) {
                  return RunTransition(*plugins, task, params);
                }));
  executors.Set(kDocOpModifySelection,
                WithRecord<ModifySelectionParams>([plugins](DocOpTask& task, ModifySelectionParams& params) {
                  return ModifySelection(*plugins, task, params);
                }));
}
