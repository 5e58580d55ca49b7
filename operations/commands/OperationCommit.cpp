/*
 * Puts a finished operation's result into its document and records how to reverse it. The document
 * is looked up again by id, and under its lock the content is replaced or, for a drawing, its
 * tiles are exchanged. An UndoState then collects the replaced content, both selections and the
 * names, and is offered to the history once the lock is released. The trim follows the recording,
 * and the discard comes last.
 */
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
  // This reference keeps the old content alive until the document holds the new one.
  RefPtr<DocData> current = document.Content();
  frame.ReplaceDocData(current.Get(), content);
  document.SetContent(content);
}

}  // namespace

Status CommitOperation(DocCommandProcessor& processor, DocOpTask& result) {
  FrameServices& frame = processor.Frame();
  RefPtr<OpDocument> document = result.document ? frame.FindDocumentById(result.document->Id()) : RefPtr<OpDocument>();
  if (!document) {
    return kStatusInvalidArgument;
  }
  const bool drawing = result.opcode == kDocOpDrawOperation;
  auto state = std::make_unique<UndoState>();
  {
    DocumentLock lock(*document);
    if (drawing) {
      if (result.reference) {
        ReplaceContent(frame, *document, result.reference.Get());
      }
      RefPtr<DocData> current = document->Content();
      // The exchange leaves the document's previous tiles and selection in the working copy, which
      // is why that copy becomes the undo content.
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
  state->after = drawing ? result.submitted : result.after;
  state->before = result.before;
  CompleteSelectionAfter(state->after, state->before);
  state->name = result.name;
  state->undoName = result.undoName;
  state->opcode = result.opcode;

  const int32_t id = static_cast<int32_t>(document->Id());
  if (result.recordsUndo) {
    const int32_t code = drawing ? CmdCode::UndoDraw : CmdCode::UndoOperation;
    // Ownership passes on only when the step was recorded; otherwise the unique_ptr still frees
    // the state on return.
    if (RecordStep(processor, code, id, state.get()) == kStatusOk) {
      state.release();
    }
    ExecuteCommand(processor, kCmdTrim, id);
  }
  // Runs even right after a step was recorded, for either the global or the document's own switch.
  if (Preferences().Undo_Enable == 0 || document->UndoDisabled()) {
    ExecuteCommand(processor, kCmdDiscardAll, id);
  }
  return kStatusOk;
}
