/*
 * Collects the view's selection before the dialog, narrows or widens its layers by the answer, and
 * slides them by a signed number of frames. The two helpers work on plain values, so the handler
 * alone deals with windows and documents.
 */
#include "app/commands/LayerSlideCommand.h"

#include "app/dialogs/commands/FrameCommandDialogs.h"
#include "app/frame/AnimFrame.h"
#include "operations/commands/CmdCalls.h"
#include "views/documents/Document.h"

// A left amount of 3 gives -3 and a right amount of 3 gives 3.
int32_t SlideOffsetOf(const LayerSlideRecord& record) {
  if (record.right == 0) return -static_cast<int32_t>(record.left);
  if (record.right == 1) return static_cast<int32_t>(record.rightAmount);
  return 0;
}

// The two selections must be different objects, because the output is cleared before the captured
// frames are read again.
void SlideSelection(uint32_t layers, const FrameLayerSelection& captured, uint32_t layerCount,
                    FrameLayerSelection& selection) {
  selection = captured;
  if (layers == 1) return;
  selection.Clear();
  selection.AssignFrames(captured);
  // This stands when no branch below applies, as with scope 0 and no current layer; the selection
  // then has frames but no layers.
  selection.SetCurrentLayer(0);
  if (layers == 0 && captured.CurrentLayer() >= 0) {
    selection.AddLayer(static_cast<uint32_t>(captured.CurrentLayer()));
    selection.SetCurrentLayer(captured.CurrentLayer());
  } else if (layers == 2 && layerCount > 0) {
    selection.AddLayerRange(0, layerCount - 1);
    selection.SetCurrentLayer(captured.CurrentLayer());
  }
}

void OnSlideLayers(AnimFrame& frame) {
  const RefPtr<OpWindow> window = frame.ActiveWindow();
  Document* document = frame.GetActiveDocument();
  if (!window || !document || document->Kind() != DocKind::kAnimation || !document->Data()) return;
  FrameLayerSelection captured;
  window->GetViewSelection(captured);
  const DocData& content = *document->Data();
  DlgLayerSlide dialog(static_cast<uint32_t>(content.FrameCount()));
  if (dialog.Run(frame.GetHandle()) != 1) return;
  FrameLayerSelection selection;
  SlideSelection(dialog.Result().layers, captured, static_cast<uint32_t>(content.LayerCount()), selection);
  SlideLayers(*frame.Processor(), static_cast<int32_t>(document->GetId()), SlideOffsetOf(dialog.Result()),
              &selection);
}
