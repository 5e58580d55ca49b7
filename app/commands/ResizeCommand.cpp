/*
 * Runs the Resize dialog on the active picture and submits one size command from its result.
 * OnImageResize checks window and document, ResizeSourceOf describes the content to the dialog,
 * and ResizeCallOf maps the finished record to a command code with its arguments.
 */
#include "app/commands/ResizeCommand.h"

#include "app/dialogs/document/DlgSize.h"
#include "app/frame/AnimFrame.h"
#include "imaging/pixels/PixelFormat.h"
#include "operations/commands/CmdCalls.h"
#include "views/documents/Document.h"

namespace {

constexpr int32_t kChangeImageSize = 202;
constexpr int32_t kResizeImage = 206;

}  // namespace

ResizeSource ResizeSourceOf(const DocData& content) {
  const ImageInfo& info = content.Info();
  ResizeSource source;
  source.width = info.width;
  source.height = info.height;
  source.resolution = info.xDpi;
  source.bitsPerPixel = PixelFormatBits(static_cast<PixelFormat>(info.pixelFormat));
  source.frames = static_cast<uint32_t>(content.FrameCount());
  source.layers = static_cast<uint32_t>(content.LayerCount());
  return source;
}

bool ResizeCallOf(const DlgSizeRecord& record, ResizeCall& call) {
  // The method also indexes the pages below, so a value above 1 is refused before anything is read
  // or written.
  if (record.method > 1) return false;
  call.code = record.method == 0 ? kChangeImageSize : kResizeImage;
  call.width = static_cast<uint32_t>(record.newWidth);
  call.height = static_cast<uint32_t>(record.newHeight);
  call.resolution = record.resolution;
  call.last = record.pages[record.method].choice;
  return true;
}

void OnImageResize(AnimFrame& frame) {
  const RefPtr<OpWindow> window = frame.ActiveWindow();
  Document* document = frame.GetActiveDocument();
  if (!window || !window->HasPictureDocument() || !document || !document->Data()) return;
  // Holds a reference to the content across the modal dialog.
  const RefPtr<DocData> content(document->Data());
  DlgSizeRecord record;
  if (ChooseNewSize(frame.GetHandle(), ResizeSourceOf(*content), record) != kStatusOk) return;
  ResizeCall call;
  if (!ResizeCallOf(record, call)) return;
  // The dialog yields one resolution, which fills both resolution arguments.
  ExecuteSizeCommand(*frame.Processor(), call.code, static_cast<int32_t>(document->GetId()), call.width, call.height,
                     call.resolution, call.resolution, call.last);
}
