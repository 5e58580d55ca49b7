/*
 * Applies one undo or redo step to a document and brings the windows, status text and selections
 * in line with it. An operation step trades whole content objects, while a drawing step trades
 * tiles inside the current one. Either way the step ends up holding what the document had, ready
 * for the opposite direction.
 */
#include "operations/history/UndoSteps.h"

#include "app/preferences/FrameSettings.h"
#include "operations/base/DocumentLock.h"
#include "operations/layers/LayerCmds.h"

namespace {

constexpr char kUndoneText[] = "Undone (%s)";
constexpr char kRedoneText[] = "Redone (%s)";

void ShowStepText(FrameServices& frame, const UndoState& state, UndoDirection direction) {
  const FrameSettings& settings = Preferences();
  String text;
  if (direction == UndoDirection::kUndo) {
    text.Format(kUndoneText, state.name);
    frame.ShowStatusText(text, settings.Progress_Status_HoldTime_Undo);
  } else {
    text.Format(kRedoneText, state.name);
    frame.ShowStatusText(text, settings.Progress_Status_HoldTime_Redo);
  }
}

}  // namespace

RefPtr<OpWindow> WindowOfDocument(FrameServices& frame, OpDocument& document) {
  RefPtr<OpWindow> active = frame.ActiveWindow();
  if (active && active->Document() == &document) {
    return active;
  }
  RefPtr<OpWindow> first;
  // The window list is locked so that the count and the window taken belong together; the
  // reference outlives the lock.
  document.LockWindows();
  if (document.WindowCount() > 0) {
    first.Set(document.Window(0));
  }
  document.UnlockWindows();
  return first;
}

void ApplyOperationStep(FrameServices& frame, OpDocument& document, UndoState& state, UndoDirection direction) {
  {
    DocumentLock lock(document);
    // This reference keeps the old content alive after SetContent until the step takes it over.
    RefPtr<DocData> previous = document.Content();
    document.MarkModified();
    document.RefreshTitles();
    frame.ReplaceDocData(previous.Get(), state.content.Get());
    document.SetContent(state.content.Get());
    state.content = previous;
  }
  ShowStepText(frame, state, direction);
  document.RefreshWindows();
  document.NotifyUndoStateChange(state);
  // Undo shows the selection from before the operation, redo the one from after it.
  const FrameLayerSelection& shown = direction == UndoDirection::kUndo ? state.before : state.after;
  if (RefPtr<OpWindow> window = WindowOfDocument(frame, document)) {
    window->SetFrameSelection(shown);
    LayerCmds(frame).SetWindowFrameSelection(window.Get(), shown);
  }
}

void ApplyDrawingStep(FrameServices& frame, OpDocument& document, UndoState& state, UndoDirection direction) {
  document.MarkModified();
  document.RefreshTitles();
  {
    DocumentLock lock(document);
    RefPtr<DocData> current = document.Content();
    // The document keeps its content object, and a second call exchanges the same tiles back.
    current->ExchangeTiles(*state.content);
    current->Selection().Exchange(state.content->Selection());
  }
  RefPtr<OpWindow> window = WindowOfDocument(frame, document);
  FrameLayerSelection remembered;
  if (window) {
    // The selection on show is read before it is replaced, so that its frames can be invalidated
    // below together with the submitted ones. Without a window it stays empty.
    window->GetFrameSelection(remembered);
    // A drawing step shows the same selection in both directions; the direction changes only the
    // status text.
    window->SetFrameSelection(state.before);
  }
  ShowStepText(frame, state, direction);
  document.RefreshWindows();
  document.InvalidateFrames(state.submitted);
  document.InvalidateFrames(remembered);
  if (window) {
    LayerCmds(frame).SetWindowFrameSelection(window.Get(), state.before);
  }
}
