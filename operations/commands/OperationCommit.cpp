#include "operations/commands/OperationCommit.h"

#include <memory>

#include "app/preferences/FrameSettings.h"
#include "operations/base/DocumentLock.h"
#include "operations/commands/CmdCalls.h"
#include "operations/history/UndoState.h"

namespace {

// An empty frame or layer list of the selection after comes from the one before.
void CompleteSelectionAfter(FrameLayerSelection& after, const FrameLayerSelection& before) {
  if (after.Frames().Count() == 0) {
    after.AssignFrames(before);
    after.SetCurrentFrame(before.CurrentFrame());
  }
  if (after.Layers().Count() == 0) {
    after.AssignLayers(before);
    after.SetCurrentLayer(before.CurrentLayer());
  }
}

void ReplaceContent(FrameServices& frame, OpDocument& document, DocData* content) {
  RefPtr<DocData> current = document.Content();
  frame.ReplaceDocData(current.Get(), content);
  document.SetContent(content);
}

}  // namespace

Status CommitOperation(DocCommandProcessor& processor, OperationResult& result) {
  FrameServices& frame = processor.Frame();
  RefPtr<OpDocument> document = frame.FindDocumentById(result.documentId);
  if (!document) {
    return kStatusInvalidArgument;
  }
  auto state = std::make_unique<UndoState>();
  {
    DocumentLock lock(*document);
    if (result.drawing) {
      if (result.reference) {
        ReplaceContent(frame, *document, result.reference.Get());
      }
      RefPtr<DocData> current = document->Content();
      current->ExchangeTiles(*result.working);
      current->Selection().Exchange(result.working->Selection());
      state->content = result.working;
    } else {
      state->content = result.reference ? result.reference : document->Content();
      ReplaceContent(frame, *document, result.working.Get());
    }
    if (result.recordsUndo) {
      document->MarkModified();
      document->RefreshTitles();
    }
  }
  state->submitted = result.submitted;
  state->after = result.drawing ? result.submitted : result.after;
  state->before = result.before;
  CompleteSelectionAfter(state->after, state->before);
  state->name = result.name;
  state->undoName = result.undoName;
  state->opcode = result.opcode;

  const int32_t id = static_cast<int32_t>(result.documentId);
  if (result.recordsUndo) {
    const int32_t code = result.drawing ? CmdCode::UndoDraw : CmdCode::UndoOperation;
    if (RecordStep(processor, code, id, state.get()) == kStatusOk) {
      state.release();
    }
    ExecuteCommand(processor, kCmdTrim, id);
  }
  if (Preferences().Undo_Enable == 0 || document->UndoDisabled()) {
    ExecuteCommand(processor, kCmdDiscardAll, id);
  }
  return kStatusOk;
}
