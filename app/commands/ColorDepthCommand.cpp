/*
 * Turns a depth item's id into bits per pixel, asks for confirmation with the picture's layer
 * count, and then has the processor convert the document by its id.
 */
#include "app/commands/ColorDepthCommand.h"

#include "app/dialogs/files/FileCommands.h"
#include "app/frame/AnimFrame.h"
#include "operations/commands/CmdCalls.h"
#include "views/documents/Document.h"

LRESULT OnChangeColorDepth(AnimFrame& frame, uint32_t id, uint32_t) {
  const int32_t bitsPerPixel = ColorDepthOfCommand(id);
  Document* document = frame.GetActiveDocument();
  if (bitsPerPixel == 0 || document == nullptr || document->Data() == nullptr) return 1;
  // The content stays referenced here while the confirmation runs.
  const RefPtr<DocData> content(document->Data());
  if (!ConfirmColorDepth(frame.GetHandle(), static_cast<uint32_t>(content->LayerCount()), bitsPerPixel)) return 1;
  ChangeColorDepth(*frame.Processor(), static_cast<int32_t>(document->GetId()), bitsPerPixel);
  return 1;
}
