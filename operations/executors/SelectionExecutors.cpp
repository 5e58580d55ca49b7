/*
 * Carries out the selection commands on an operation's working copy and registers each under its
 * operation number. Several handlers first settle floating pixels through DropFloatingSelection,
 * then change the selection, and report full progress only when the earlier steps succeeded, so
 * the first failing status is returned. The transform commands go through SetSelectionFloating
 * instead, which follows the flag and fill of their record, and share PlaceAtTarget and
 * TransformAndRender. Layer and frame choices come from the submitted selection, the pixels from
 * the working copy.
 */
#include "operations/executors/SelectionExecutors.h"

#include <cmath>

#include "operations/executors/ExecutorSteps.h"
#include "operations/executors/FloatSteps.h"
#include "operations/params/RecordNames.h"
#include "operations/params/SelectionParams.h"

namespace {

BitmapSurface& SelectionOf(DocOpTask& task) { return task.working->Selection(); }

Status SelectAll(DocOpTask& task) {
  Status status = DropFloatingSelection(task);
  // The halfway report stands between the two changes, so a cancel answered here leaves the
  // selection unextended.
  if (status == kStatusOk) status = task.working->ReportProgress(0.5f);
  if (status == kStatusOk) status = SelectionOf(task).SelectAll();
  return status == kStatusOk ? task.working->ReportProgress(1) : status;
}

// Pastes the floating pixels into every selected frame of their layer and keeps none.
Status DropIntoEveryFrame(DocOpTask& task) {
  DocData& content = *task.working;
  BitmapSurface& selection = SelectionOf(task);
  const int32_t last = content.LayerCount() - 1;
  // The remembered layer can lie past the end of the working copy, so it is limited to the last
  // one: with 3 layers, last is 2 and a sourceLayer of 5 becomes 2.
  const int32_t layer = static_cast<int32_t>(selection.Geometry().sourceLayer) > last
                            ? last
                            : static_cast<int32_t>(selection.Geometry().sourceLayer);
  const SortedIndexArray& frames = task.submitted.Frames();
  const int32_t n = frames.Count();
  for (int32_t k = 0; k < n; ++k) {
    const int64_t f = frames.At(k);
    // The cell is detached before it is locked and painted on; otherwise the paste would also show
    // in whoever shares that cell.
    Status status = content.DetachCell(layer, f, true);
    if (status == kStatusOk) status = ReportSteps(content, k, n);
    RefPtr<TiledBitmap> cell;
    if (status == kStatusOk) status = content.LockCell(cell, layer, f);
    if (status == kStatusOk) status = content.MarkCellModified(layer, f);
    if (status == kStatusOk) status = selection.CommitFloat(*cell);
    if (status != kStatusOk) return status;
  }
  // The float is freed only after the loop, because each frame pastes from it. It is freed even
  // when flattening fails, and that failure is still returned.
  const Status status = selection.FlattenTransform(false);
  selection.FreeFloat();
  return status;
}

// A zero flag puts the float back and frees the whole selection. A nonzero flag pastes the float
// into the submitted frames without calling FreeAll, and does nothing but report progress when no
// pixels float.
Status Deselect(DocOpTask& task, uintptr_t everyFrame) {
  BitmapSurface& selection = SelectionOf(task);
  Status status = kStatusOk;
  if (!everyFrame) {
    status = DropFloatingSelection(task);
    if (status == kStatusOk) selection.FreeAll();
  } else if (selection.IsFloating()) {
    status = DropIntoEveryFrame(task);
  }
  return status == kStatusOk ? task.working->ReportProgress(1) : status;
}

Status InvertSelection(DocOpTask& task) {
  Status status = DropFloatingSelection(task);
  if (status == kStatusOk) status = SelectionOf(task).Invert();
  // Inverting a selection that covers everything leaves nothing selected, and this step clears
  // such an empty result.
  if (status == kStatusOk) status = SelectionOf(task).ClearIfEmpty();
  return status == kStatusOk ? task.working->ReportProgress(1) : status;
}

Status FeatherSelection(DocOpTask& task) {
  const Status status = DropFloatingSelection(task);
  return status == kStatusOk ? task.working->ReportProgress(1) : status;
}

Status FloatSelection(DocOpTask& task) {
  DocData& content = *task.working;
  // Pixels already floating stay as they are.
  if (content.Selection().IsFloating()) return content.ReportProgress(1);
  const int32_t layer = task.submitted.CurrentLayer();
  const int64_t frame = task.submitted.CurrentFrame();
  // The indexes were recorded at submission, so they are checked against the working copy. With 4
  // frames the valid ones are 0 to 3, and frame 4 is refused.
  if (layer < 0 || layer >= content.LayerCount() || frame < 0 || frame >= content.FrameCount()) {
    return kStatusInvalidArgument;
  }
  // Without a cut the cell is only read, so it stays shared.
  RefPtr<TiledBitmap> cell;
  Status captured = content.LockCell(cell, layer, frame);
  if (captured == kStatusOk) captured = content.Selection().CapturePixels(*cell, false, ColorValue());
  if (captured != kStatusOk) return captured;
  // Remembered so that DropIntoEveryFrame can later find the layer the pixels belong to.
  content.Selection().Geometry().sourceLayer = static_cast<uint32_t>(layer);
  return content.ReportProgress(1);
}

// Unlike Deselect with a zero flag, this does not free the selection after the pixels are put
// back.
Status DefloatSelection(DocOpTask& task) {
  const Status status = DropFloatingSelection(task);
  return status == kStatusOk ? task.working->ReportProgress(1) : status;
}

Status ClearTransforms(DocOpTask& task) {
  BitmapSurface& selection = SelectionOf(task);
  // The rendered result and its matrix are reset together, since keeping one without the other
  // would leave them disagreeing. The offsets are not touched.
  selection.FreeTransformed();
  selection.Geometry().transform = Matrix2D();
  return task.working->ReportProgress(1);
}

Status SaveSelection(DocOpTask& task, const SaveSelectionParams& params) {
  DocData& content = *task.working;
  if (!content.Selection().HasSelection()) return kStatusFailed;
  // The copy is filled and named before it joins the list, so a failed Assign leaves the stored
  // selections unchanged.
  RefPtr<BitmapSurface> stored(new BitmapSurface(content.Manager()));
  Status status = stored->Assign(content.Selection());
  if (status != kStatusOk) return status;
  char name[BitmapSurface::kNameSize];
  CopyName64(name, params.name.c_str());
  stored->SetName(name);
  // The current count serves as the position, which places the new entry behind the others: with 2
  // stored, it goes to index 2.
  status = content.AddStoredSelection(*stored, content.StoredSelectionCount());
  return status == kStatusOk ? content.ReportProgress(1) : status;
}

Status LoadSelection(DocOpTask& task, const LoadSelectionParams& params) {
  DocData& content = *task.working;
  for (int32_t i = 0; i < content.StoredSelectionCount(); ++i) {
    // The first entry with the name wins, and later duplicates are not reached. Without a match
    // the floating pixels stay as they are, because they are dropped only after one is found.
    if (params.name != content.StoredSelection(i).Name()) continue;
    // Floating pixels are put back first; the loaded selection would lose them.
    Status status = DropFloatingSelection(task);
    if (status == kStatusOk) status = content.Selection().Assign(content.StoredSelection(i));
    return status == kStatusOk ? content.ReportProgress(1) : status;
  }
  return kStatusFailed;
}

// A target that is not a number would become any position at all.
bool FiniteTarget(const SelTransformParams& params) {
  // Infinities are refused as well as NaN, because PlaceAtTarget casts both coordinates to int32_t
  // and C++ leaves that cast undefined for them.
  return std::isfinite(params.state.target.x) && std::isfinite(params.state.target.y);
}

// The selection moved (with its pixels when the record floats them) so that
// its position becomes the record's target.
Status PlaceAtTarget(DocOpTask& task, const SelTransformParams& params) {
  if (!FiniteTarget(params)) return kStatusInvalidArgument;
  SelectionGeometry& geometry = SelectionOf(task).Geometry();
  // The position is noted before the floating step, which may change the geometry. With offset 10
  // and transformOffset 5 the noted x is 15.
  const POINT noted = {geometry.offset.x + geometry.transformOffset.x, geometry.offset.y + geometry.transformOffset.y};
  const Status floated = SetSelectionFloating(task, params.floatFlag, params.fill);
  if (floated != kStatusOk) return floated;
  // Only the distance to the target is added, to the offset as it stands after floating. For a
  // noted x of 15 and a target of 40.9, the cast gives 40 and the offset grows by 25, so 10
  // becomes 35 if floating left it alone. Adding the transformOffset of 5 gives 40 again.
  geometry.offset.x += static_cast<int32_t>(params.state.target.x) - noted.x;
  geometry.offset.y += static_cast<int32_t>(params.state.target.y) - noted.y;
  return kStatusOk;
}

Status TransformAndRender(DocOpTask& task, const SelTransformParams& params) {
  BitmapSurface& selection = SelectionOf(task);
  // The matrix has to be applied before the pixels are rendered from it; a result with nothing
  // left in it is then cleared.
  selection.Transform(params.state.transform);
  Status status = selection.TransformPixels(true);
  if (status == kStatusOk) status = selection.ClearIfEmpty();
  return status == kStatusOk ? task.working->ReportProgress(1) : status;
}

Status MoveSelection(DocOpTask& task, const SelTransformParams& params) {
  Status status = PlaceAtTarget(task, params);
  if (status == kStatusOk) status = SelectionOf(task).ClearIfEmpty();
  return status == kStatusOk ? task.working->ReportProgress(1) : status;
}

Status RotateSelection(DocOpTask& task, const SelTransformParams& params) {
  // The record's target is not read for a rotation, so it is not checked for finite values either;
  // the matrix alone is applied.
  const Status floated = SetSelectionFloating(task, params.floatFlag, params.fill);
  return floated == kStatusOk ? TransformAndRender(task, params) : floated;
}

// Resizing and skewing first place the selection, then transform it.
Status ResizeOrSkewSelection(DocOpTask& task, const SelTransformParams& params) {
  const Status placed = PlaceAtTarget(task, params);
  return placed == kStatusOk ? TransformAndRender(task, params) : placed;
}

}  // namespace

void InstallSelectionExecutors(DocOpExecutors& executors) {
  executors.Set(kDocOpSelectAll, WithoutRecord(SelectAll));
  // This operation has no record: the pointer argument itself carries the flag, so it is turned
  // into an integer and must not be dereferenced.
  executors.Set(kDocOpDeselect, [](DocOpThread&, DocOpTask& task, RefObject* flag) {
    return Deselect(task, reinterpret_cast<uintptr_t>(flag));
  });
  executors.Set(kDocOpInvertSelection, WithoutRecord(InvertSelection));
  executors.Set(kDocOpFeatherSelection, WithoutRecord(FeatherSelection));
  executors.Set(kDocOpFloatSelection, WithoutRecord(FloatSelection));
  executors.Set(kDocOpDefloatSelection, WithoutRecord(DefloatSelection));
  executors.Set(kDocOpClearSelectionTransforms, WithoutRecord(ClearTransforms));
  executors.Set(kDocOpSaveSelection, WithRecord<SaveSelectionParams>(SaveSelection));
  executors.Set(kDocOpLoadSelection, WithRecord<LoadSelectionParams>(LoadSelection));
  executors.Set(kDocOpMoveSelection, WithRecord<SelTransformParams>(MoveSelection));
  executors.Set(kDocOpRotateSelection, WithRecord<SelTransformParams>(RotateSelection));
  // Resizing and skewing share one handler, since the matrix in the record makes the difference
  // between them.
  executors.Set(kDocOpResizeSelection, WithRecord<SelTransformParams>(ResizeOrSkewSelection));
  executors.Set(kDocOpSkewSelection, WithRecord<SelTransformParams>(ResizeOrSkewSelection));
}
