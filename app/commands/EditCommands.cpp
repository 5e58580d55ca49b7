/*
 * Turns the edit commands into calls on the frame's processor. Each handler first has FindTarget
 * fill an EditTarget with the document id and the view's selection, and returns quietly when that
 * fails. It then fills a ColorParams record, with the background colour for cutting and copying or
 * the paste point for pasting, and passes both on. Cut and Clear share one path and differ in a
 * single flag.
 */
#include "app/commands/EditCommands.h"

#include "app/frame/AnimFrame.h"
#include "operations/commands/CmdCalls.h"
#include "operations/params/SelectionParams.h"
#include "platform/window.h"
#include "views/documents/Document.h"
#include "views/windows/ImageWin.h"

namespace {

constexpr int32_t kCopySelection = 305;
constexpr int32_t kPasteSelection = 306;

// What every edit command works on: the active picture window's document and selection.
struct EditTarget {
  int32_t documentId = -1;
  FrameLayerSelection selection;
};

// The target may be used only after a true result; on false it keeps its defaults, document id -1
// included.
bool FindTarget(AnimFrame& frame, EditTarget& target) {
  const RefPtr<OpWindow> window = frame.ActiveWindow();
  const Document* document = frame.GetActiveDocument();
  if (!window || !window->HasPictureDocument() || !document) return false;
  target.documentId = static_cast<int32_t>(document->GetId());
  window->GetViewSelection(target.selection);
  return true;
}

RefPtr<ColorParams> BackgroundRecord(AnimFrame& frame) {
  RefPtr<ColorParams> record(new ColorParams);
  record->color = frame.Colors().GetBackground();
  return record;
}

void CutToBackground(AnimFrame& frame, uint32_t toClipboard) {
  EditTarget target;
  if (!FindTarget(frame, target)) return;
  RefPtr<ColorParams> record = BackgroundRecord(frame);
  record->cut = 1;
  CutSelection(*frame.Processor(), target.documentId, &target.selection, record.Get(), toClipboard);
}

}  // namespace

POINT PastePoint(const RECT& client, const ViewZoom& view) {
  // A 640 by 480 client area at the origin gives the point (320, 239), which the view then
  // converts.
  return view.ClientToImage({(client.left + client.right + 1) / 2, (client.top + client.bottom - 1) / 2});
}

void OnEditCut(AnimFrame& frame) { CutToBackground(frame, 1); }

void OnEditClear(AnimFrame& frame) { CutToBackground(frame, 0); }

void OnEditCopy(AnimFrame& frame) {
  EditTarget target;
  if (!FindTarget(frame, target)) return;
  RefPtr<ColorParams> record = BackgroundRecord(frame);
  ClipboardSelection(*frame.Processor(), kCopySelection, target.documentId, &target.selection, record.Get());
}

void OnEditPaste(AnimFrame& frame) {
  EditTarget target;
  // Pasting needs more than the target: an ImageWin with a view, for the conversion to image
  // coordinates, and a canvas, for the client area.
  auto* window = dynamic_cast<ImageWin*>(frame.GetActiveChild());
  if (!window || !FindTarget(frame, target)) return;
  const RefPtr<ImageView> view = window->GetImageView();
  DrBmpWin* canvas = window->GetCanvas();
  if (!view || !canvas) return;
  RECT client{};
  GetClientRect(canvas->GetHandle(), &client);
  const POINT point = PastePoint(client, *view);
  RefPtr<ColorParams> record(new ColorParams);
  record->pasteX = point.x;
  record->pasteY = point.y;
  ClipboardSelection(*frame.Processor(), kPasteSelection, target.documentId, &target.selection, record.Get());
}
