/*
 * Registers five handlers, ids 170 to 174, with the command processor. Opening another window
 * works on the document the record names, looked up by id in the main frame's list. Closing acts
 * on the active picture window, and the bulk commands ignore the context. Only the first two can
 * report failure.
 */
#include "views/documents/WindowCommands.h"

#include "framework/core/app/Application.h"
#include "operations/commands/DocCommandProcessor.h"
#include "views/documents/PictureWindows.h"

namespace {

constexpr int32_t kNewWindow = 170;
constexpr int32_t kCloseWindow = 171;
constexpr int32_t kMinimizeAll = 172;
constexpr int32_t kRestoreAll = 173;
constexpr int32_t kCloseAll = 174;

// The views' document the record names; null when it is gone.
RefPtr<Document> NamedDocument(const CmdContext& context) {
  MDIFrame* frame = MDIFrame::GetMain();
  if (!frame || !context.document) return {};
  for (const RefPtr<Doc>& held : frame->GetDocList().Snapshot()) {
    // The first held document with the id ends the search; one of another class becomes a null
    // reference, which the caller treats like a missing document.
    if (held->GetId() == context.document->Id()) return RefPtr<Document>(dynamic_cast<Document*>(held.Get()));
  }
  return {};
}

Status NewWindow(CmdContext& context) {
  RefPtr<Document> document = NamedDocument(context);
  if (!document) return kStatusInvalidArgument;
  // A nonzero status is a failure, so the other windows are left alone unless the new one was
  // made.
  if (const Status status = document->NewWindowFrom(nullptr)) return status;
  // The windows that were there pick their mouse clients again.
  context.document->RefreshWindows();
  return kStatusOk;
}

void SendToEveryWindow(WPARAM command) {
  // SendMessageA returns after the window has handled the command, so the windows change one after
  // another before the handler reports success.
  ForEachPictureWindow([command](ImageWin& window) { SendMessageA(window.GetHandle(), WM_SYSCOMMAND, command, 0); });
}

}  // namespace

void InstallWindowCommands(DocCommandProcessor& processor) {
  processor.SetHandler(kNewWindow, NewWindow);
  processor.SetHandler(kCloseWindow, [](CmdContext&) {
    ImageWin* window = ActiveImageWin();
    if (!window) return kStatusInvalidArgument;
    PostCloseDocWindow(window);
    return kStatusOk;
  });
  processor.SetHandler(kMinimizeAll, [](CmdContext&) {
    SendToEveryWindow(SC_MINIMIZE);
    return kStatusOk;
  });
  processor.SetHandler(kRestoreAll, [](CmdContext&) {
    SendToEveryWindow(SC_RESTORE);
    return kStatusOk;
  });
  processor.SetHandler(kCloseAll, [](CmdContext&) {
    CloseAllDocs(0, 0);
    return kStatusOk;
  });
}
