/*
 * Reads an image and perhaps a mask from the clipboard, builds one-cell content of the same size
 * and opens it as a bitmap document. Without a mask the pixels are copied straight into the cell;
 * with one they are composited through it. The document is opened last, so a failed step lists
 * nothing.
 */
#include "app/documents/PasteNewImage.h"

#include <algorithm>

#include "app/documents/NewDocuments.h"
#include "imaging/pixels/BlendDesc.h"
#include "imaging/pixels/BlendMode.h"
#include "operations/executors/ClipboardExecutors.h"

namespace {

constexpr int32_t kPasteAsNewImage = 307;
constexpr uint32_t kDpi = 75;
constexpr int32_t kTileSize = 64;
constexpr uint32_t kFormat32 = 8;
constexpr uint32_t kFormat64 = 9;
constexpr uint32_t kGrey8 = 4;

ImageInfo PastedImageInfo(const Dib& image) {
  ImageInfo info{};
  info.version = 1;
  info.frameCount = 1;
  info.layerCount = 1;
  info.defaultFrameDelayNs = 100 * TimeSpan::kNsPerMillisecond;
  // A 64-bit image keeps its depth; every other DIB format is widened to the 32-bit one.
  info.pixelFormat = image.Format() == static_cast<PixelFormat>(kFormat64) ? kFormat64 : kFormat32;
  info.width = image.Width();
  info.height = image.Height();
  info.paletteEntries = image.PaletteEntries();
  info.xDpi = info.yDpi = kDpi;
  // Widened to 64 bits before multiplying, as the product passes 32 bits from 170 pixels on. At 75
  // dpi, 150 pixels are 2 inches, or 50,800,000 nm.
  info.physicalWidthNm = int64_t{info.width} * kNanometresPerInch / kDpi;
  info.physicalHeightNm = int64_t{info.height} * kNanometresPerInch / kDpi;
  const uint32_t bits = info.pixelFormat == kFormat64 ? 64 : 32;
  // Bits are rounded up to bytes, then to a multiple of 4: 5 pixels of 32 bits give 20 bytes, of
  // 64 bits 40.
  info.stride = ((bits * info.width + 7) / 8 + 3) & ~3u;
  return info;
}

Status MakeBitmap(RefPtr<TiledBitmap>& bitmap, uint32_t format, const ImageInfo& info) {
  // The reference is replaced even when Create then fails, so callers must look at the status
  // before using the bitmap.
  bitmap.Set(new TiledBitmap);
  const Status status = bitmap->Create(static_cast<int32_t>(format), static_cast<int32_t>(info.width),
                                       static_cast<int32_t>(info.height), kTileSize, 1, kDpi, kDpi);
  return status == kStatusOk ? bitmap->AllocateAllTiles(true) : status;
}

// The pixels go into the cell through the mask, at full opacity.
Status CopyThroughMask(TiledBitmap& cell, const Dib& image, bool foreign, const Dib& maskDib, const ImageInfo& info) {
  RefPtr<TiledBitmap> pixels;
  RefPtr<TiledBitmap> rows;
  RefPtr<TiledBitmap> mask;
  Status status = MakeBitmap(pixels, info.pixelFormat, info);
  if (status == kStatusOk) status = pixels->CopyFromDib(&image, nullptr, foreign);
  // The rows come over in the DIB's own format (an 8-bit DIB is paletted,
  // its palette the grey ramp) and become coverage after.
  if (status == kStatusOk) status = MakeBitmap(rows, static_cast<uint32_t>(maskDib.Format()), info);
  if (status == kStatusOk) status = MakeBitmap(mask, kGrey8, info);
  if (status != kStatusOk) return status;
  const uint32_t zero[2] = {0, 0};
  // Pixels the mask leaves uncovered keep this zero; two words are enough for a 64-bit pixel.
  cell.Fill(zero, 0);
  // The smaller count bounds the copy, so neither palette is overrun. The palette has to be in
  // place before the rows are converted to grey below.
  const uint32_t entries = std::min(maskDib.PaletteEntries(), rows->PaletteCount());
  if (entries) std::copy_n(maskDib.Palette(), entries, rows->Palette());
  status = rows->CopyFromDibRows(&maskDib, nullptr, kTransferOverwrite);
  if (status == kStatusOk) status = mask->CopyFromAt(rows.Get(), nullptr, 0, 0);
  const BlendDesc blend = FullOpacityBlend(kBlendNormal);
  return status == kStatusOk ? cell.CompositeMaskedFrom(pixels.Get(), mask.Get(), &blend, nullptr, 0, 0) : status;
}

}  // namespace

Status PasteAsNewImage(MDIFrame& frame, BufferManager& buffers, const ColorValue& background) {
  Dib image;
  Dib mask;
  bool fromDataDib = false;
  bool hasMask = false;
  // Any nonzero status ends the paste before content is made.
  if (const Status status = ReadClipboardImage(frame.GetHandle(), image, fromDataDib, mask, hasMask)) return status;
  const ImageInfo info = PastedImageInfo(image);
  RefPtr<DocData> content(new DocData(buffers));
  content->SetBackground(background);
  if (const Status status = content->Create(info)) return status;
  RefPtr<TiledBitmap> cell;
  Status status = content->LockCell(cell, 0, 0);
  if (status == kStatusOk) {
    status = hasMask ? CopyThroughMask(*cell, image, !fromDataDib, mask, info)
                     : cell->CopyFromDib(&image, nullptr, !fromDataDib);
  }
  if (status == kStatusOk) status = content->MarkCellModified(0, 0);
  if (status != kStatusOk) return status;
  return OpenNewDocument(frame, kDocKindBitmap, *content, nullptr) ? kStatusOk : kStatusFailed;
}

void InstallPasteAsNewImage(DocCommandProcessor& processor, MDIFrame& frame, BufferManager& buffers,
                            CurrentColors& colors) {
  processor.SetHandler(kPasteAsNewImage, [&frame, &buffers, &colors](CmdContext&) {
    // The background is read when the command runs, not when it is installed, so a later colour
    // choice counts.
    return PasteAsNewImage(frame, buffers, colors.GetBackground());
  });
}
