/*
 * Turns a drop on the workspace into an operation on the source document and submits it. The
 * request carries the selection, the texts and the step count, while a separate record carries the
 * kind, the merging and the drop point, and both are submitted together.
 */
#include "app/workspace/WorkspaceDrops.h"

#include "operations/commands/SubmitterSteps.h"
#include "operations/executors/DropPrintExecutors.h"

namespace {
constexpr UINT kTextCreatingDocument = 5438;
constexpr UINT kUndoNewDocument = 6454;
}  // namespace

std::unique_ptr<DocOpRequest> NewDocFromDropRequest(OpDocument& source, const WorkspaceDrop& drop,
                                                    RefPtr<NewDocFromDropParams>& record) {
  record = RefPtr<NewDocFromDropParams>(new NewDocFromDropParams);
  if (record->SetFromDropCommand(drop.command) != 0) {
    // Clears the caller's record along with the null request, so that neither is left without the
    // other.
    record.Set(nullptr);
    return nullptr;
  }
  record->point = drop.point;
  String progress;
  String undo;
  progress.LoadString(kTextCreatingDocument);
  undo.LoadString(kUndoNewDocument);
  auto request = MakeRequest(source, kDocOpNewDocFromDrop, progress.c_str(), undo.c_str());
  request->selection = drop.selection;
  RefPtr<DocData> content = source.Content();
  if (!drop.layers && content && content->LayerCount() > 0) {
    FrameLayerSelection allLayers;
    // The range includes its end, so three layers give 0 to 2. The test for a count above 0
    // matters: 0 - 1 would become a huge unsigned index.
    allLayers.AddLayerRange(0, static_cast<uint32_t>(content->LayerCount() - 1));
    // Replaces the layers only; the dragged frames and the current frame stay.
    request->selection.AssignLayers(allLayers);
  }
  // Merging is the second step; dropped layers are never merged in steps.
  request->steps = record->merged && !drop.layers ? 2 : 1;
  return request;
}

Status SubmitNewDocFromDrop(FrameServices& frame, DocOpSubmitter& submitter, const WorkspaceDrop& drop) {
  RefPtr<OpDocument> source = frame.FindDocumentById(drop.sourceId);
  if (!source) return kStatusFailed;
  RefPtr<NewDocFromDropParams> record;
  std::unique_ptr<DocOpRequest> request = NewDocFromDropRequest(*source, drop, record);
  if (!request) return kStatusFailed;
  return SubmitWith(submitter, std::move(request), record.Get());
}
