/*
 * Asks how many frames to insert and where, then sends one of two calls to the processor.
 * InsertFramesCallOf does the translation from the dialog's record and touches no window or
 * document.
 */
#include "app/commands/InsertFramesCommand.h"

#include "app/dialogs/commands/FrameCommandDialogs.h"
#include "app/frame/AnimFrame.h"
#include "operations/commands/CmdCalls.h"
#include "views/documents/Document.h"
#include "views/windows/ImageWin.h"

namespace {

constexpr int32_t kInsertEmptyFrames = 266;
constexpr int32_t kInsertDuplicateFrames = 267;

}  // namespace

InsertFramesCall InsertFramesCallOf(const InsertFramesRecord& record, uint32_t currentFrame) {
  InsertFramesCall call;
  call.code = record.duplicates == 1 ? kInsertDuplicateFrames : kInsertEmptyFrames;
  call.count = record.count;
  // Frames go in at this index: with current frame 4, inserting after gives 5 and inserting before
  // gives 4.
  call.position = record.after == 1 ? currentFrame + 1 : currentFrame;
  call.delayNs = record.delay;
  return call;
}

void OnInsertFrames(AnimFrame& frame) {
  Document* document = frame.GetActiveDocument();
  auto* window = dynamic_cast<ImageWin*>(frame.GetActiveChild());
  if (document == nullptr || window == nullptr || document->Kind() != DocKind::kAnimation) return;
  // Read before the dialog runs, so the position and the copied frame both refer to the frame
  // shown when the command began.
  const uint32_t current = window->GetImageView()->CurrentFrame();
  DlgInsertFrames dialog;
  if (dialog.Run(frame.GetHandle()) != 1) return;
  const InsertFramesCall call = InsertFramesCallOf(dialog.Result(), current);
  const auto id = static_cast<int32_t>(document->GetId());
  if (call.code == kInsertDuplicateFrames) {
    // The frame to copy is passed apart from the position, since the two differ when inserting
    // after.
    InsertDuplicateFrames(*frame.Processor(), id, call.position, call.count, call.delayNs, current);
  } else {
    InsertFrames(*frame.Processor(), id, call.position, call.count, call.delayNs);
  }
}
