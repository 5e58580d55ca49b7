/*
 * Turns the size, crop and colour depth commands into parameter records and submits them. Changing
 * the size and both crops share one operation and one record type, made by ImageSizeRequest: a new
 * size plus the offset at which the old image lies in it. Resizing and colour depth have
 * operations and records of their own. The crops need a window showing the document as a picture
 * and keep the image's resolution, whereas the size commands read theirs from the arguments.
 */
#include "operations/commands/ImageCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "operations/commands/DocCommandProcessor.h"
#include "operations/commands/SubmitterSteps.h"
#include "operations/history/UndoSteps.h"

namespace {

constexpr UINT kChangeImageSize = 2324;
constexpr UINT kResizeImage = 2325;
constexpr UINT kChangeColorDepth = 2326;

// Where one side of the old image goes: 0 at the start, 1 centred, 2 at the end.
int32_t AnchorOffset(uint32_t position, uint32_t newSize, uint32_t oldSize) {
  // Signed 64-bit, because the new side may be the smaller one: going from 100 to 50 centred gives
  // -25, which cuts both ends. An odd difference is rounded towards zero, so 50 to 101 gives 25.
  const int64_t room = static_cast<int64_t>(newSize) - static_cast<int64_t>(oldSize);
  switch (position) {
    case 1:
      return static_cast<int32_t>(room / 2);
    case 2:
      return static_cast<int32_t>(room);
    default:
      return 0;
  }
}

// The window a window-checked command works in: one of the document's own, showing a picture.
RefPtr<OpWindow> PictureWindow(CmdContext& context, OpDocument& document) {
  RefPtr<OpWindow> window = WindowOfDocument(context.processor.Frame(), document);
  // A window that shows no picture counts as no window, so callers have a single null test to
  // make.
  if (window && !window->HasPictureDocument()) {
    window.Set(nullptr);
  }
  return window;
}

// A crop does not change the pixel density, so the record repeats the values the image already
// has.
void TakeResolution(const DocData& content, ImageSizeParams& record) {
  record.resolutionX = content.Info().xDpi;
  record.resolutionY = content.Info().yDpi;
}

// Returns the request with its record already attached; the caller fills the record through the
// reference before submitting.
std::unique_ptr<DocOpRequest> ImageSizeRequest(OpDocument& document, const char* text, const char* undo,
                                               RefPtr<ImageSizeParams>& record) {
  auto request = MakeRequest(document, kChangeImageSize, text, undo);
  record.Set(new ImageSizeParams);
  // This count belongs to request->params, which is a plain pointer. Without it the record would
  // depend on the caller's RefPtr alone, which ends with the handler.
  record->AddRef();
  request->params = record.Get();
  return request;
}

Status SubmitChangeImageSize(DocOpSubmitter& submitter, CmdContext& context) {
  OpDocument* document = context.document.Get();
  if (!IsPicture(document)) {
    return kStatusInvalidArgument;
  }
  RefPtr<ImageSizeParams> record;
  auto request = ImageSizeRequest(*document, "Changing image size", "Change Image Size", record);
  record->width = static_cast<uint32_t>(context.args.Integer(0));
  record->height = static_cast<uint32_t>(context.args.Integer(1));
  record->resolutionX = context.args[2].real;
  record->resolutionY = context.args[3].real;
  // Two placements are packed here: the low byte for x, the next byte for y. 0x0201 centres the
  // old image across, and 2 - 2 = 0 gives it offset 0 down. Capping the second byte at 2 keeps the
  // unsigned subtraction from wrapping.
  const uint32_t anchor = static_cast<uint32_t>(context.args.Integer(4));
  const ImageInfo& old = document->Content()->Info();
  record->x = AnchorOffset(anchor & 0xff, record->width, old.width);
  // The second byte counts the other way: 0 puts the old image at the far end.
  record->y = AnchorOffset(2 - std::min<uint32_t>((anchor >> 8) & 0xff, 2), record->height, old.height);
  return submitter.Submit(std::move(request));
}

// Arguments 0 to 3 are read as in SubmitChangeImageSize, but argument 4 is a resampling choice,
// not an anchor.
Status SubmitResizeImage(DocOpSubmitter& submitter, CmdContext& context) {
  OpDocument* document = context.document.Get();
  if (!IsPicture(document)) {
    return kStatusInvalidArgument;
  }
  auto request = MakeRequest(*document, kResizeImage, "Resizing image", "Resize Image");
  RefPtr<ResizeImageParams> record(new ResizeImageParams);
  record->width = static_cast<uint32_t>(context.args.Integer(0));
  record->height = static_cast<uint32_t>(context.args.Integer(1));
  record->resolutionX = context.args[2].real;
  record->resolutionY = context.args[3].real;
  // The executor knows two modes; any other value asks for the second.
  record->resampling = context.args.Integer(4) == 0 ? 0 : 1;
  return SubmitWith(submitter, std::move(request), record.Get());
}

Status SubmitCropToSelection(DocOpSubmitter& submitter, CmdContext& context) {
  OpDocument* document = context.document.Get();
  if (!document || !PictureWindow(context, *document)) {
    return kStatusFailed;
  }
  RefPtr<DocData> content = document->Content();
  RECT bounds{};
  // Empty or inverted bounds are refused here because the differences below are cast to unsigned,
  // where a negative width would become a huge one.
  if (!content->Selection().HasSelection() || content->Selection().ReadBounds(&bounds, true) != kStatusOk ||
      bounds.right <= bounds.left || bounds.bottom <= bounds.top) {
    return kStatusFailed;
  }
  RefPtr<ImageSizeParams> record;
  auto request = ImageSizeRequest(*document, "Cropping", "Crop to Selection", record);
  record->width = static_cast<uint32_t>(bounds.right - bounds.left);
  record->height = static_cast<uint32_t>(bounds.bottom - bounds.top);
  // The offset places the old image inside the new one, hence the minus: bounds from (30, 20) to
  // (130, 70) give a 100 x 50 image with the old one at (-30, -20).
  record->x = -bounds.left;
  record->y = -bounds.top;
  TakeResolution(*content, *record);
  return submitter.Submit(std::move(request));
}

Status SubmitCropToWindow(DocOpSubmitter& submitter, CmdContext& context) {
  OpDocument* document = context.document.Get();
  // A missing document skips the lookup and leaves the window null, so one test covers both
  // failures.
  RefPtr<OpWindow> window = document ? PictureWindow(context, *document) : RefPtr<OpWindow>();
  if (!window) {
    return kStatusFailed;
  }
  RefPtr<DocData> content = document->Content();
  ViewArea area;
  window->GetViewArea(area);
  RefPtr<ImageSizeParams> record;
  auto request = ImageSizeRequest(*document, "Cropping", "Crop to Window", record);
  CropToViewArea(area, content->Info().width, content->Info().height, *record);
  TakeResolution(*content, *record);
  return submitter.Submit(std::move(request));
}

Status SubmitChangeColorDepth(DocOpSubmitter& submitter, CmdContext& context) {
  OpDocument* document = context.document.Get();
  if (!document) {
    return kStatusInvalidArgument;
  }
  const int32_t depth = static_cast<int32_t>(context.args.Integer(0));
  RefPtr<ColorDepthParams> record(new ColorDepthParams);
  record->bitsPerPixel = static_cast<uint32_t>(depth);
  // Layers are merged only when there are at least two and the target is below 32 bits: three
  // layers going to 24 bits are merged, going to 32 bits they are kept.
  record->mergeLayers = document->Content()->LayerCount() >= 2 && depth < 32 ? 1 : 0;
  char text[48];
  snprintf(text, sizeof(text), "Converting to %d-bit color", depth);
  auto request = MakeRequest(*document, kChangeColorDepth, text, "Change Color Depth");
  // Merging counts as a progress step of its own.
  request->steps = record->mergeLayers ? 2 : 1;
  CaptureWindowSelection(context.processor.Frame(), *document, request->selection);
  return SubmitWith(submitter, std::move(request), record.Get());
}

// One side of the visible area, [first, last) in image pixels: when zoomed
// in, a pixel cut by an edge counts when more than half of it shows.
void VisibleSpan(double first, double last, double zoom, uint32_t size, int64_t& from, int64_t& to) {
  const double limit = size;
  first = std::clamp(first, 0.0, limit);
  last = std::clamp(last, 0.0, limit);
  from = static_cast<int64_t>(std::floor(first));
  to = static_cast<int64_t>(std::floor(last));
  // At zoom 2, a span from 10.6 to 20.4 becomes 11 to 20; at zoom 1 or below it is just rounded
  // down, to 10 and 20.
  if (zoom > 1) {
    if (first - static_cast<double>(from) > 0.5) ++from;
    if (last - static_cast<double>(to) > 0.5) ++to;
  }
  from = std::clamp<int64_t>(from, 0, size);
  to = std::clamp<int64_t>(to, 0, size);
}

}  // namespace

void CropToViewArea(const ViewArea& area, uint32_t width, uint32_t height, ImageSizeParams& record) {
  int64_t left = 0;
  int64_t right = 0;
  int64_t top = 0;
  int64_t bottom = 0;
  VisibleSpan(area.left, area.right, area.zoomX, width, left, right);
  // The views count rows from the bottom, the record from the top: turned once, here.
  const double rows = height;
  // With 100 rows, a view from 90 down to 40 counted from the bottom becomes rows 10 to 60 from
  // the top, so first stays below last.
  VisibleSpan(rows - area.top, rows - area.bottom, area.zoomY, height, top, bottom);
  // A view wholly beside the image leaves an empty span. The clamps raise it to one pixel and the
  // offsets stop at the last column or row: width 100 with left 100 gives width 1 and x -99. Both
  // image sides must be at least 1, since std::clamp needs ordered limits.
  record.width = static_cast<uint32_t>(std::clamp<int64_t>(right - left, 1, width));
  record.height = static_cast<uint32_t>(std::clamp<int64_t>(bottom - top, 1, height));
  record.x = static_cast<int32_t>(-std::min<int64_t>(left, static_cast<int64_t>(width) - 1));
  record.y = static_cast<int32_t>(-std::min<int64_t>(top, static_cast<int64_t>(height) - 1));
}

void InstallImageCommands(DocCommandProcessor& processor, DocOpSubmitter& submitter) {
  const SubmittingCommand handlers[] = {
      {CmdCode::ChangeImageSize, SubmitChangeImageSize}, {CmdCode::ResizeImage, SubmitResizeImage},
      {CmdCode::CropToSelection, SubmitCropToSelection}, {CmdCode::CropToWindow, SubmitCropToWindow},
      {CmdCode::ChangeColorDepth, SubmitChangeColorDepth},
  };
  InstallSubmitters(processor, submitter, handlers, std::size(handlers), false);
}
