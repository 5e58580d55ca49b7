/*
 * Edits the layer stack of a working copy and the names and blend attributes of its layers. The
 * executors take the layers to work on from task.submitted, and those that change which layers are
 * shown record that in task.after, mostly through SelectLayers. Edits of the existing stack start
 * with BeginStructuralEdit. The submitted indices describe the stack before the edit, so the loops
 * visit them in an order that keeps the remaining ones valid.
 */
#include "operations/executors/LayerExecutors.h"

#include <algorithm>

#include "operations/executors/ExecutorSteps.h"
#include "operations/executors/FloatSteps.h"
#include "operations/executors/ImageExecutors.h"
#include "operations/params/LayerParams.h"

namespace {

// Every structural edit first puts floating pixels back: afterwards their layer index could name another layer.
Status BeginStructuralEdit(DocOpTask& task) {
  // The range check comes first because the callers use the submitted indices on the working copy
  // without testing them again.
  if (!IsLayeredDocument(task) || !task.working->SelectionInRange(task.submitted)) return kStatusInvalidArgument;
  return DropFloatingSelection(task);
}

Status AddLayer(DocOpTask& task, AddLayerParams& params) {
  DocData& content = *task.working;
  // A position equal to the layer count is valid and adds on top of the stack.
  if (params.position > static_cast<uint32_t>(content.LayerCount())) return kStatusInvalidArgument;
  // The record carries the answer back: converted becomes 1 only once the depth change has
  // succeeded.
  params.converted = 0;
  // Layers blend only at 32 bits and above.
  if (TiledBitmap::BitsPerPixel(static_cast<int32_t>(content.Info().pixelFormat)) < 32) {
    if (task.owner) task.owner->SetStatusText("Converting to 32-bit color", false);
    ColorDepthParams depth;
    depth.bitsPerPixel = 32;
    const Status converted = ChangeColorDepth(task, depth);
    if (converted != kStatusOk) return converted;
    params.converted = 1;
    if (task.owner) task.owner->SetStatusText("Adding layer", false);
  }
  Status status = DropFloatingSelection(task);
  const int32_t position = static_cast<int32_t>(params.position);
  // Each new layer goes in at the same index and pushes the previous one up. Three layers added at
  // 2 fill 2 to 4, and the one at 2 is selected.
  for (uint32_t i = 0; i < params.count && status == kStatusOk; ++i) {
    status = content.InsertLayer(params.layerFlag & kLayerMarked, position);
  }
  if (status != kStatusOk) return status;
  SelectLayers(task, position, position, position);
  return content.ReportProgress(1);
}

Status DeleteLayers(DocOpTask& task) {
  Status status = BeginStructuralEdit(task);
  if (status != kStatusOk) return status;
  DocData& content = *task.working;
  const SortedIndexArray& layers = task.submitted.Layers();
  const int32_t n = layers.Count();
  // Going from the highest index down keeps the indices still to come valid: layers 1, 3 and 4 are
  // deleted as 4, 3, 1.
  for (int32_t k = 0; k < n && status == kStatusOk; ++k) {
    content.DeleteLayer(static_cast<int32_t>(layers.At(n - 1 - k)));
    status = ReportSteps(content, k + 1, n);
  }
  // The stack is not left empty: once the last layer is gone a new one is inserted, even if the
  // progress report ended the loop. An earlier failure stays the result.
  if (content.LayerCount() == 0) {
    const Status inserted = content.InsertLayer(0, 0);
    if (status == kStatusOk) status = inserted;
    SelectLayers(task, 0, 0, 0);
  } else {
    // The old current index can lie past the new top. With current layer 4 and three layers left
    // it becomes 2.
    const int32_t current = std::min(task.submitted.CurrentLayer(), content.LayerCount() - 1);
    SelectLayers(task, current, current, current);
  }
  return status == kStatusOk ? content.ReportProgress(1) : status;
}

Status MoveToTop(DocOpTask& task) {
  Status status = BeginStructuralEdit(task);
  DocData& content = *task.working;
  const SortedIndexArray& layers = task.submitted.Layers();
  const int32_t n = layers.Count();
  const int32_t count = content.LayerCount();
  for (int32_t k = 0; k < n && status == kStatusOk; ++k) {
    // The target is an insertion position counted before the layer is taken out. With five layers
    // and 1 and 3 selected, 3 goes to position 5 and ends at 4, then 1 goes to position 4 and ends
    // at 3, so their order is kept.
    status = content.MoveLayer(static_cast<int32_t>(layers.At(n - 1 - k)), count - k);
    if (status == kStatusOk) status = ReportSteps(content, k + 1, n);
  }
  if (status != kStatusOk) return status;
  SelectLayers(task, count - n, count - 1, count - 1);
  return content.ReportProgress(1);
}

Status MoveToBottom(DocOpTask& task) {
  Status status = BeginStructuralEdit(task);
  DocData& content = *task.working;
  const SortedIndexArray& layers = task.submitted.Layers();
  const int32_t n = layers.Count();
  for (int32_t k = 0; k < n && status == kStatusOk; ++k) {
    // Ascending order works here, because moving a layer down shifts only layers below its old
    // place. With 1 and 3 selected, 1 goes to 0, and 3 is still at 3 when it goes to 1.
    status = content.MoveLayer(static_cast<int32_t>(layers.At(k)), k);
    if (status == kStatusOk) status = ReportSteps(content, k + 1, n);
  }
  if (status != kStatusOk) return status;
  SelectLayers(task, 0, n - 1, 0);
  return content.ReportProgress(1);
}

// One step up (direction 1) or down (-1); a layer at the end of the stack, or
// right behind one that stays, keeps its place.
Status MoveOneStep(DocOpTask& task, int32_t direction) {
  Status status = BeginStructuralEdit(task);
  if (status != kStatusOk) return status;
  DocData& content = *task.working;
  const SortedIndexArray& layers = task.submitted.Layers();
  const int32_t n = layers.Count();
  const int32_t end = direction > 0 ? content.LayerCount() - 1 : 0;
  // The range 0 to -1 holds no layer, so task.after starts empty and the loop adds each layer
  // where it ends up.
  SelectLayers(task, 0, -1, 0);
  bool blocked = false;
  int32_t blockedIndex = 0;
  for (int32_t k = 0; k < n && status == kStatusOk; ++k) {
    // The layer nearest the end it moves towards goes first, so it has made room before the one
    // behind it moves.
    const int32_t x = static_cast<int32_t>(layers.At(direction > 0 ? n - 1 - k : k));
    if (x == end) {
      blocked = true;
      blockedIndex = x;
      task.after.AddLayer(static_cast<uint32_t>(x));
      task.after.SetCurrentLayer(x);
    } else if (blocked && x + direction == blockedIndex) {
      blockedIndex = x;
      task.after.AddLayer(static_cast<uint32_t>(x));
    } else {
      task.after.AddLayer(static_cast<uint32_t>(x + direction));
      task.after.SetCurrentLayer(x + direction);
      // The target is an insertion position in the stack before the move, so one step up is x + 2:
      // layer 1 goes to position 3 and ends at 2. One step down is simply x - 1.
      status = content.MoveLayer(x, direction > 0 ? x + 2 : x - 1);
      if (status == kStatusOk) status = ReportSteps(content, k + 1, n);
    }
  }
  return status == kStatusOk ? content.ReportProgress(1) : status;
}

Status MergeSelectedLayers(DocOpTask& task) {
  Status status = BeginStructuralEdit(task);
  if (status == kStatusOk) status = task.working->MergeLayers(task.submitted);
  if (status != kStatusOk) return status;
  const SortedIndexArray& layers = task.submitted.Layers();
  // With no layer selected, task.after stays as it was.
  if (layers.Count() > 0) {
    // The lowest selected index is the one shown after the merge, and its layer is made visible
    // whatever it was before.
    const int32_t lowest = static_cast<int32_t>(layers.At(0));
    task.working->Layer(lowest).SetVisible(true);
    SelectLayers(task, lowest, lowest, lowest);
  }
  return kStatusOk;
}

// Works on the current layer alone, not on the selected ones. No index changes, so floating pixels
// can stay where they are.
Status RenameLayer(DocOpTask& task, const LayerNameParams& params) {
  const int32_t layer = task.submitted.CurrentLayer();
  if (layer < 0 || layer >= task.working->LayerCount()) return kStatusInvalidArgument;
  task.working->Layer(layer).SetName(params.name.c_str());
  SelectLayers(task, layer, layer, layer);
  return kStatusOk;
}

Status MoveLayersTo(DocOpTask& task, int32_t target) {
  DocData& content = *task.working;
  const SortedIndexArray& layers = task.submitted.Layers();
  const int32_t n = layers.Count();
  int64_t before = 0;
  const Status status = MoveSelectedTo(
      content, n, target, [&layers](int32_t k) { return int64_t(layers.At(k)); },
      [&content](int64_t from, int64_t to) { return content.MoveLayer(int32_t(from), int32_t(to)); }, before);
  if (status != kStatusOk) return status;
  // The target counts positions before the move, and before is how far the block's start falls
  // short of it once layers from below have left. With target 4 and before 2, two layers end at 2
  // and 3.
  const int32_t first = target - static_cast<int32_t>(before);
  SelectLayers(task, first, first + n - 1, first);
  return content.ReportProgress(1);
}

Status CopyLayersTo(DocOpTask& task, int32_t target) {
  DocData& content = *task.working;
  // The layers are copied into a temporary document first, so inserting them cannot shift the
  // indices still being read. The reference frees it on every return.
  RefPtr<DocData> copy(new DocData(content.Manager()));
  Status status = content.CopySelectionTo(*copy, task.submitted, false);
  if (status == kStatusOk) status = content.InsertFramesFrom(0, target, *copy, false, true);
  if (status == kStatusOk) status = content.ReportProgress(1);
  if (status != kStatusOk) return status;
  SelectLayers(task, target, target + copy->LayerCount() - 1, target);
  return kStatusOk;
}

Status CopyOrMoveLayers(DocOpTask& task, const LayerCopyMoveParams& params) {
  Status status = BeginStructuralEdit(task);
  if (status != kStatusOk) return status;
  // A target equal to the layer count is valid and means the top of the stack.
  if (params.target > static_cast<uint32_t>(task.working->LayerCount())) return kStatusInvalidArgument;
  const int32_t target = static_cast<int32_t>(params.target);
  return params.copy ? CopyLayersTo(task, target) : MoveLayersTo(task, target);
}

Status SlideLayers(DocOpTask& task, const SlideLayersParams& params) {
  // A zero offset ends here, before the selection is checked and before floating pixels are put
  // back.
  if (params.offset == 0) return kStatusOk;
  Status status = BeginStructuralEdit(task);
  return status == kStatusOk ? task.working->SlideLayers(task.submitted, params.offset) : status;
}

void ApplyAttributes(BlendDesc& blend, const LayerAttributesParams& params) {
  if (params.changeMask & LayerAttributesParams::kBlendMode) blend.mode = params.blendMode;
  if (params.changeMask & LayerAttributesParams::kOpacity) {
    const double opacity = ClampUnit(params.opacity);
    // Each value is stored in two precisions, rounded to nearest by adding 0.5. An opacity of 0.5
    // gives 32768 and 128.
    blend.opacity16 = static_cast<uint16_t>(opacity * 65535 + 0.5);
    blend.opacity8 = static_cast<uint8_t>(opacity * 255 + 0.5);
  }
  if (params.changeMask & LayerAttributesParams::kTolerance) {
    const double tolerance = ClampUnit(params.tolerance);
    // The scales are three times 65535 and three times 255. A tolerance of 0.5 gives 98303 and
    // 383.
    blend.tolerance16 = static_cast<uint32_t>(tolerance * 196605 + 0.5);
    blend.tolerance8 = static_cast<uint16_t>(tolerance * 765 + 0.5);
  }
}

Status ChangeAttributes(DocOpTask& task, const LayerAttributesParams& params) {
  DocData& content = *task.working;
  const int32_t current = task.submitted.CurrentLayer();
  if (!content.SelectionInRange(task.submitted) || current < 0 || current >= content.LayerCount()) {
    return kStatusInvalidArgument;
  }
  const SortedIndexArray& layers = task.submitted.Layers();
  for (int32_t k = 0; k < layers.Count(); ++k) {
    ApplyAttributes(content.Layer(static_cast<int32_t>(layers.At(k))).blend, params);
  }
  // The current layer need not be among the selected ones. If it is, setting it twice does no
  // harm, since the values are absolute.
  ApplyAttributes(content.Layer(current).blend, params);
  return content.ReportProgress(1);
}

}  // namespace

void InstallLayerExecutors(DocOpExecutors& executors) {
  executors.Set(kDocOpAddLayer, WithRecord<AddLayerParams>(AddLayer));
  // Executors without a record take all they need from the task, above all its submitted
  // selection.
  executors.Set(kDocOpDeleteLayer, WithoutRecord(DeleteLayers));
  executors.Set(kDocOpMoveLayerToTop, WithoutRecord(MoveToTop));
  executors.Set(kDocOpMoveLayerToBottom, WithoutRecord(MoveToBottom));
  executors.Set(kDocOpMoveLayerUp, WithoutRecord([](DocOpTask& task) { return MoveOneStep(task, 1); }));
  executors.Set(kDocOpMoveLayerDown, WithoutRecord([](DocOpTask& task) { return MoveOneStep(task, -1); }));
  executors.Set(kDocOpMergeLayers, WithoutRecord(MergeSelectedLayers));
  executors.Set(kDocOpChangeLayerName, WithRecord<LayerNameParams>(RenameLayer));
  executors.Set(kDocOpCopyMoveLayers, WithRecord<LayerCopyMoveParams>(CopyOrMoveLayers));
  executors.Set(kDocOpSlideLayers, WithRecord<SlideLayersParams>(SlideLayers));
  executors.Set(kDocOpChangeLayerAttributes, WithRecord<LayerAttributesParams>(ChangeAttributes));
}
