/*
 * Turns the New dialog's packed record into an image header, builds content from it and opens that
 * as a document. The command handler unpacks, OpenNewImage checks the kind and creates the
 * content, and only then is a document listed, so an earlier failure leaves the frame untouched.
 */
#include "app/documents/NewImage.h"

#include <new>
#include <vector>

#include "app/documents/NewDocuments.h"
#include "imaging/document/DocData.h"
#include "imaging/tiles/TiledBitmap.h"

namespace {

constexpr uint32_t kDefaultDpi = 75;
constexpr int32_t kNewDocument = 163;

}  // namespace

ImageInfo NewImageHeader(const NewDocRecord& record) {
  ImageInfo info{};
  const bool animation = record.kind == kDocKindAnimation;
  info.pixelFormat = record.pixelFormat;
  info.frameCount = animation ? record.frames : 1;
  info.layerCount = record.layers;
  info.width = static_cast<uint32_t>(record.widthPx);
  info.height = static_cast<uint32_t>(record.heightPx);
  info.paletteEntries = TiledBitmap::PaletteSize(static_cast<int32_t>(record.pixelFormat));
  const auto dpi = static_cast<uint32_t>(record.resolution);
  // Both axes take the record's single resolution.
  info.xDpi = info.yDpi = dpi == 0 ? kDefaultDpi : dpi;
  info.stride = ImageRowBytes(info.pixelFormat, info.width);
  info.physicalWidthNm = record.widthNm;
  info.physicalHeightNm = record.heightNm;
  info.version = 1;
  info.defaultFrameDelayNs = record.delayNs;
  info.flags = animation ? uint32_t{kImageIsAnimation} : 0u;
  return info;
}

Status OpenNewImage(MDIFrame& frame, BufferManager& buffers, const NewDocRecord& record) {
  // Checked before anything is allocated, since NewImageHeader would treat an unknown kind as a
  // bitmap.
  if (record.kind != kDocKindBitmap && record.kind != kDocKindAnimation) return kStatusInvalidArgument;
  RefPtr<DocData> content(new (std::nothrow) DocData(buffers));
  if (!content) return kStatusOutOfMemory;
  content->SetBackground(ColorValue::From64(record.background.data(), ColorType::Rgba16));
  const Status status = content->Create(NewImageHeader(record));
  if (status != kStatusOk) return status;
  // The last argument opens the document unmodified, unlike a pasted image, which takes the
  // default of true.
  return OpenNewDocument(frame, record.kind, *content, nullptr, false) ? kStatusOk : kStatusFailed;
}

void InstallNewDocument(DocCommandProcessor& processor, MDIFrame& frame, BufferManager& buffers) {
  // The handler keeps references, so the frame and the buffers must outlive its place in the
  // processor.
  processor.SetHandler(kNewDocument, [&frame, &buffers](CmdContext& context) {
    NewDocRecord record;
    const std::vector<uint8_t>& bytes = context.args[0].bytes;
    if (!record.Unpack(bytes.data(), bytes.size())) return kStatusInvalidArgument;
    return OpenNewImage(frame, buffers, record);
  });
}
