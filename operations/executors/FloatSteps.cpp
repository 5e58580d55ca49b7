/*
 * Floating pixels are moved between the selection and a cell of the working copy. Both directions
 * first make the cell private and lock it through one helper, so the document's own buffer is
 * never written. The layer a float came from is kept in the selection's geometry, which is where a
 * later commit finds it.
 */
#include "operations/executors/FloatSteps.h"

namespace {

int32_t ClampLayer(const DocData& content, int64_t layer) {
  const int32_t last = content.LayerCount() - 1;
  // With three layers, 5 becomes 2 and -1 becomes 0.
  if (layer < 0) return 0;
  return layer > last ? last : static_cast<int32_t>(layer);
}

int64_t CurrentFrameOf(const DocOpTask& task) {
  const int64_t frame = task.submitted.CurrentFrame();
  const int64_t last = task.working->FrameCount() - 1;
  if (frame < 0) return 0;
  return frame > last ? last : frame;
}

// The cell made private with its pixels, locked for writing.
Status LockPrivateCell(DocOpTask& task, int32_t layer, int64_t frame, float progress,
                       RefPtr<TiledBitmap>& cell) {
  DocData& content = *task.working;
  // Detaching must come before the lock, so that the lock gives the private buffer, and the
  // progress report between them can still stop the operation before the cell is written.
  Status status = content.DetachCell(layer, frame, true);
  if (status == kStatusOk) status = content.ReportProgress(progress);
  if (status == kStatusOk) status = content.LockCell(cell, layer, frame);
  if (status == kStatusOk) status = content.MarkCellModified(layer, frame);
  return status;
}

Status CommitFloating(DocOpTask& task, float progress) {
  DocData& content = *task.working;
  BitmapSurface& selection = content.Selection();
  const int32_t layer = ClampLayer(content, selection.Geometry().sourceLayer);
  const int64_t frame = CurrentFrameOf(task);
  RefPtr<TiledBitmap> cell;
  Status status = LockPrivateCell(task, layer, frame, progress, cell);
  if (status == kStatusOk) status = selection.CommitFloat(*cell);
  if (status != kStatusOk) return status;
  status = selection.FlattenTransform(false);
  // The float is released only after its pixels are in the cell; a failed commit returns above and
  // keeps them.
  selection.FreeFloat();
  return status;
}

}  // namespace

Status DropFloatingSelection(DocOpTask& task) {
  if (!task.working->Selection().IsFloating()) return kStatusOk;
  return CommitFloating(task, 0.5f);
}

Status SetSelectionFloating(DocOpTask& task, uint32_t floatFlag, const ColorValue& fill) {
  DocData& content = *task.working;
  BitmapSurface& selection = content.Selection();
  Status status = kStatusOk;
  if (selection.IsFloating()) {
    // Pixels already floating stay as they are, with no progress reported.
    if (floatFlag) return kStatusOk;
    status = CommitFloating(task, 0.3f);
  } else {
    if (!floatFlag || !selection.HasSelection()) return kStatusOk;
    const int32_t layer = ClampLayer(content, task.submitted.CurrentLayer());
    RefPtr<TiledBitmap> cell;
    status = LockPrivateCell(task, layer, CurrentFrameOf(task), 0.3f, cell);
    if (status == kStatusOk) status = selection.CapturePixels(*cell, true, fill);
    // The layer is recorded after clamping and only once the capture succeeded, so the commit goes
    // back to the cell the pixels came from.
    if (status == kStatusOk) selection.Geometry().sourceLayer = static_cast<uint32_t>(layer);
  }
  return status == kStatusOk ? content.ReportProgress(0.7f) : status;
}
