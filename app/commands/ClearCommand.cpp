/*
 * Hands the window's selection, rather than one kept by the document, to the frame's command
 * processor as a cut, naming the document by its id.
 */
#include "app/commands/ClearCommand.h"

#include "app/frame/AnimFrame.h"
#include "operations/commands/CmdCalls.h"
#include "operations/params/SelectionParams.h"
#include "views/documents/Document.h"

void OnEditClear(AnimFrame& frame) {
  const RefPtr<OpWindow> window = frame.ActiveWindow();
  const Document* document = frame.GetActiveDocument();
  if (!window || !window->HasPictureDocument() || !document) return;
  FrameLayerSelection selection;
  window->GetViewSelection(selection);
  RefPtr<ColorParams> record(new ColorParams);
  // The colour is read when the command runs, so a background changed since the last clear
  // applies.
  record->color = frame.Colors().GetBackground();
  record->cut = 1;
  CutSelection(*frame.Processor(), static_cast<int32_t>(document->GetId()), &selection, record.Get(), 0);
}
