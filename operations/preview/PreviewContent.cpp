/*
 * Builds the reduced document a preview works on, in two stages. MakePreviewContent fixes its
 * size, layers, background and selection but draws no cells; CopyScaledCell then fills one cell
 * per call. It comes second because it checks its layer and frame numbers against the counts the
 * first stage gave the preview.
 */
#include "operations/preview/PreviewContent.h"

#include <algorithm>

namespace {

constexpr int32_t kBilinear = 1;

}  // namespace

Status MakePreviewContent(DocData& source, uint32_t width, uint32_t height, int64_t frames, DocData& preview) {
  if (frames < 1 || source.LayerCount() < 1) {
    return kStatusInvalidArgument;
  }
  ImageInfo info = source.Info();
  // A side of 0 becomes 1, so 200 x 0 is created as 200 x 1.
  info.width = std::max<uint32_t>(width, 1);
  info.height = std::max<uint32_t>(height, 1);
  info.frameCount = static_cast<uint32_t>(frames);
  info.layerCount = static_cast<uint32_t>(source.LayerCount());
  preview.SetBackground(source.Background());
  Status status = preview.Create(info);
  if (status != kStatusOk) {
    return status;
  }
  for (int32_t layer = 0; layer < source.LayerCount(); ++layer) {
    preview.Layer(layer) = source.Layer(layer);
  }
  if (source.Selection().HasSelection()) {
    status = source.Selection().ResampleTo(preview.Selection());
  }
  return status;
}

Status CopyScaledCell(DocData& source, int32_t layer, int64_t sourceFrame, DocData& preview, int64_t previewFrame) {
  // The two frame numbers are checked separately, because the preview may hold fewer frames than
  // the source.
  if (layer < 0 || layer >= source.LayerCount() || layer >= preview.LayerCount() || sourceFrame < 0 ||
      sourceFrame >= source.FrameCount() || previewFrame < 0 || previewFrame >= preview.FrameCount()) {
    return kStatusInvalidArgument;
  }
  RefPtr<TiledBitmap> from;
  Status status = source.LockCell(from, layer, sourceFrame);
  // The preview's cells are its own, never shared.
  RefPtr<TiledBitmap> to;
  if (status == kStatusOk) status = preview.LockCell(to, layer, previewFrame);
  if (status == kStatusOk) status = from->StretchTo(to.Get(), nullptr, nullptr, kBilinear);
  if (status == kStatusOk) status = preview.MarkCellModified(layer, previewFrame);
  return status;
}
