/*
 * Runs the Grid Settings and Go To dialogs and turns their records into view commands. GridCallOf
 * and GotoCallOf do the conversion on their own, without a frame or a dialog, and the two handlers
 * check the active document, run the dialog and submit the calls. Nothing is submitted unless the
 * dialog was accepted.
 */
#include "app/commands/ViewDialogCommands.h"

#include "app/dialogs/commands/DlgGoto.h"
#include "app/dialogs/commands/DlgGrid.h"
#include "app/frame/AnimFrame.h"
#include "operations/commands/CmdCalls.h"
#include "views/documents/Document.h"
#include "views/windows/ImageWin.h"

namespace {

constexpr int32_t kSetGrid = 181;
constexpr int32_t kShowGrid = 179;
constexpr int32_t kSnapToGrid = 180;
constexpr int32_t kGoToFrame = 221;
constexpr int32_t kGoToTime = 222;
// The grid is recomputed and the canvas and rulers drawn again.
constexpr uint32_t kGridChanged = 128;
constexpr uint32_t kGridInvalid = 200;

// Negative values become 0; cast directly, -1 would turn into the largest word.
uintptr_t Pixels(int32_t value) { return static_cast<uintptr_t>(value < 0 ? 0 : value); }

// The active window when its document is a picture, with that document.
ImageWin* PictureWindow(AnimFrame& frame, Document*& document) {
  // The cast gives null when there is no active child or it is of another class. The document is
  // set even when the function then returns null, so callers have to test the window.
  auto* window = dynamic_cast<ImageWin*>(frame.GetActiveChild());
  document = frame.GetActiveDocument();
  if (!window || !document || !document->Data()) return nullptr;
  const DocKind kind = document->Kind();
  return kind == DocKind::kBitmap || kind == DocKind::kAnimation ? window : nullptr;
}

void Submit(AnimFrame& frame, int32_t code, uintptr_t on) {
  CmdRecord record = MakeCommand(code);
  frame.Processor()->Execute(&record, 1, on);
}

}  // namespace

GridCall GridCallOf(const GridRecord& record) {
  // The record's colour bytes are blue, green, red, alpha: the view's colour word.
  const uint32_t color = uint32_t{record.color[0]} | uint32_t{record.color[1]} << 8 |
                         uint32_t{record.color[2]} << 16 | uint32_t{record.color[3]} << 24;
  return {Pixels(record.spacingXPx), Pixels(record.spacingYPx), Pixels(record.offsetXPx), Pixels(record.offsetYPx),
          color};
}

GotoCall GotoCallOf(const GotoRecord& record) {
  if (record.byTime == 1) return {kGoToTime, 0, record.time};
  // The dialog counts frames from 1 and the command from 0, so 12 becomes 11. A 0 stays 0 instead
  // of going below the first frame. Any other byTime value leaves the code at 0, for which OnGoTo
  // submits nothing.
  if (record.byTime == 0) return {kGoToFrame, record.frame > 0 ? record.frame - 1 : 0, 0};
  return {};
}

void OnGridSettings(AnimFrame& frame) {
  Document* document = nullptr;
  ImageWin* window = PictureWindow(frame, document);
  if (!window) return;
  const ImageInfo& info = document->Data()->Info();
  DlgGrid dialog(GridSource{static_cast<int32_t>(info.width), static_cast<int32_t>(info.height),
                            static_cast<double>(info.xDpi)});
  if (dialog.Run(frame.GetHandle()) != 1) return;
  const GridRecord& result = dialog.Result();
  const GridCall call = GridCallOf(result);
  CmdRecord record = MakeCommand(kSetGrid);
  // The argument order is that of GridCall's fields, and the 5 must match their number.
  frame.Processor()->Execute(&record, 5, call.spacingX, call.spacingY, call.offsetX, call.offsetY, call.color);
  Submit(frame, kShowGrid, result.showGrid != 0 ? 1 : 0);
  Submit(frame, kSnapToGrid, result.snapToGrid != 0 ? 1 : 0);
  // The redraw and the caret refresh come last, after spacing, visibility and snapping have all
  // been submitted.
  window->Update(kGridChanged, kGridInvalid, 0);
  window->RefreshPixelCaret();
}

void OnGoTo(AnimFrame& frame) {
  Document* document = frame.GetActiveDocument();
  if (!frame.ActiveWindow() || !document || document->Kind() != DocKind::kAnimation || !document->Data()) return;
  GotoRecord result;
  if (ChooseGotoTarget(frame.GetHandle(), static_cast<uint32_t>(document->Data()->FrameCount()), result) != kStatusOk) {
    return;
  }
  // The dialog ran modally: the window may have closed or changed meanwhile.
  document = frame.GetActiveDocument();
  if (!frame.ActiveWindow() || !document || document->Kind() != DocKind::kAnimation) return;
  const GotoCall call = GotoCallOf(result);
  CmdRecord record = MakeCommand(call.code);
  if (call.code == kGoToFrame) {
    frame.Processor()->Execute(&record, 1, uintptr_t{call.frame});
  } else if (call.code == kGoToTime) {
    // The time is passed as a 64-bit value, not as a word, which would cut it off where pointers
    // have 32 bits.
    frame.Processor()->Execute(&record, 1, call.timeNs);
  }
}
