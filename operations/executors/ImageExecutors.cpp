/*
 * Resizes the canvas or the image of a working copy, or converts its cells to another pixel
 * format. Each operation first puts floating pixels back through DropFloatingSelection. A depth
 * change can merge the layers first, then converts cell by cell with one shared palette, gives the
 * selection a matching buffer descriptor and sets the header's format last.
 */
#include "operations/executors/ImageExecutors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "imaging/buffers/BufferManager.h"
#include "operations/executors/ExecutorSteps.h"
#include "operations/executors/FloatSteps.h"

namespace {

constexpr char kMergingLayers[] = "Merging layers";

// Ties a bit depth to its pixel format number and palette size: 8 bits, for example, give format 2
// with 256 entries. Depths without a palette have 0 entries.
struct DepthFormat {
  uint32_t bits;
  uint32_t format;
  uint32_t paletteEntries;
};

constexpr DepthFormat kDepthFormats[] = {
    {1, 0, 2}, {4, 1, 16}, {8, 2, 256}, {16, 6, 0}, {24, 7, 0}, {32, 8, 0}, {64, 9, 0},
};

// Only an exact depth matches. For 12 bits the result is null, which ChangeColorDepth turns into
// kStatusFailed.
const DepthFormat* FindDepthFormat(uint32_t bits) {
  for (const DepthFormat& entry : kDepthFormats) {
    if (entry.bits == bits) return &entry;
  }
  return nullptr;
}

void ShowStatusText(DocOpTask& task, const char* text) {
  if (task.owner) task.owner->SetStatusText(text, false);
}

// A resolution the header cannot hold keeps the one it has.
uint32_t WholeDpi(double value, uint32_t current) {
  // The bound is 2 to the power of 32, the first value a uint32_t cannot hold; the test must
  // precede the cast, which is undefined for such values and for NaN. The cast drops the fraction,
  // so 71.9 becomes 71.
  if (!std::isfinite(value) || value < 0 || value >= 4294967296.0) return current;
  return static_cast<uint32_t>(value);
}

void TakeResolution(DocData& content, double x, double y) {
  content.SetResolution(WholeDpi(x, content.Info().xDpi), WholeDpi(y, content.Info().yDpi));
}

Status ChangeImageSize(DocOpTask& task, ImageSizeParams& params) {
  Status status = DropFloatingSelection(task);
  if (status != kStatusOk) return status;
  DocData& content = *task.working;
  status = content.ResizeCanvasAt(static_cast<int32_t>(params.width), static_cast<int32_t>(params.height), params.x,
                                  params.y);
  TakeResolution(content, params.resolutionX, params.resolutionY);
  return status;
}

Status ResizeImage(DocOpTask& task, ResizeImageParams& params) {
  Status status = DropFloatingSelection(task);
  if (status != kStatusOk) return status;
  DocData& content = *task.working;
  status = content.ResizeCanvas(static_cast<int32_t>(params.width), static_cast<int32_t>(params.height), nullptr,
                                static_cast<int32_t>(params.resampling));
  TakeResolution(content, params.resolutionX, params.resolutionY);
  return status;
}

Status MergeEveryLayer(DocOpTask& task, uint32_t bits) {
  DocData& content = *task.working;
  FrameLayerSelection every;
  // The range includes its last index: three layers give 0 to 2.
  Status status = every.AddLayerRange(0, static_cast<uint32_t>(content.LayerCount() - 1));
  ShowStatusText(task, kMergingLayers);
  if (status == kStatusOk) status = content.MergeLayers(every);
  if (status != kStatusOk) return status;
  char text[48];
  std::snprintf(text, sizeof(text), "Converting to %u-bit color", bits);
  ShowStatusText(task, text);
  // The indices of the former stack no longer apply after the merge, so layer 0 becomes the one
  // shown.
  SelectLayers(task, 0, 0, 0);
  return ReportAtStep(task, 0, 1.0f);
}

// One cell into a new buffer of the format; the old buffer goes at once, so
// no more than two cells are locked. The palette of the first cell converted
// becomes everyone's.
Status ConvertCell(DocData& content, BufferHandle& cell, uint32_t format, std::vector<uint32_t>& palette) {
  BufferManager& manager = content.Manager();
  RefPtr<TiledBitmap> old;
  Status status = manager.Lock(old, cell);
  BufferDescriptor descriptor;
  if (status == kStatusOk) status = manager.GetDescriptor(cell, &descriptor);
  if (status != kStatusOk) return status;
  // Only the format changes; the rest of the old cell's descriptor carries over to the new buffer.
  descriptor.format = format;
  BufferHandle converted;
  status = manager.Allocate(&converted, descriptor, 0);
  RefPtr<TiledBitmap> fresh;
  if (status == kStatusOk) status = manager.Lock(fresh, converted);
  // The first converted cell lends its palette and later ones are overwritten with it, before any
  // pixel is copied. A palette of another size stays as it is.
  if (status == kStatusOk && fresh->PaletteCount()) {
    if (palette.empty()) {
      palette.assign(fresh->Palette(), fresh->Palette() + fresh->PaletteCount());
    } else if (palette.size() == fresh->PaletteCount()) {
      std::copy(palette.begin(), palette.end(), fresh->Palette());
    }
  }
  if (status == kStatusOk) {
    // The palette entries may just have been replaced, so an inverse palette is dropped before the
    // pixels are copied.
    fresh->FreeInversePalette();
    status = fresh->CopyFromAt(old.Get(), nullptr, 0, 0);
  }
  if (status == kStatusOk) status = manager.MarkModified(converted);
  // Both bitmap references are given up before either buffer handle is released below.
  old.Set(nullptr);
  fresh.Set(nullptr);
  if (status != kStatusOk) {
    // On failure the new buffer is released here and the cell keeps its old handle.
    if (!converted.IsEmpty()) manager.Release(converted);
    return status;
  }
  manager.Release(cell);
  // The cell takes over the new handle, so it must not be released on this path.
  cell = converted;
  return kStatusOk;
}

Status ConvertEveryCell(DocOpTask& task, uint32_t format, int32_t step) {
  DocData& content = *task.working;
  Status status = ReportAtStep(task, step, 0.0f);
  const int64_t frames = content.FrameCount();
  const int32_t layers = content.LayerCount();
  std::vector<uint32_t> palette;
  for (int64_t f = 0; f < frames && status == kStatusOk; ++f) {
    for (int32_t l = 0; l < layers && status == kStatusOk; ++l) {
      status = ConvertCell(content, *content.Cell(f, l), format, palette);
      // Two frames of three layers report 0 to 5 of 6; the full value follows after the loop.
      if (status == kStatusOk) status = ReportSteps(content, f * layers + l, frames * layers);
    }
  }
  if (status != kStatusOk) return status;
  BufferDescriptor descriptor;
  // The first cell stands for all of them, since they now share the format; the selection's
  // descriptor is set from it. This needs at least one frame and one layer.
  status = content.Manager().GetDescriptor(*content.Cell(0, 0), &descriptor);
  if (status != kStatusOk) return status;
  content.Selection().SetBufferDescriptor(descriptor);
  status = ReportAtStep(task, step, 1.0f);
  return status == kStatusOk ? ReportAtStep(task, -1, 1.0f) : status;
}

}  // namespace

Status ChangeColorDepth(DocOpTask& task, const ColorDepthParams& params) {
  const DepthFormat* target = FindDepthFormat(params.bitsPerPixel);
  if (!task.document || !target) return kStatusFailed;
  DocData& content = *task.working;
  Status status = DropFloatingSelection(task);
  // A merge takes step 0 and moves the conversion to step 1; without one the conversion itself is
  // step 0.
  int32_t step = 0;
  if (status == kStatusOk && params.mergeLayers) {
    status = MergeEveryLayer(task, target->bits);
    step = 1;
  }
  if (status == kStatusOk) status = ConvertEveryCell(task, target->format, step);
  // Whatever was converted, the header names the new format: a failed or
  // cancelled copy is discarded, never committed.
  content.SetPixelFormat(target->format, target->paletteEntries);
  return status;
}

void InstallImageExecutors(DocOpExecutors& executors) {
  executors.Set(kDocOpChangeImageSize, WithRecord<ImageSizeParams>(ChangeImageSize));
  executors.Set(kDocOpResizeImage, WithRecord<ResizeImageParams>(ResizeImage));
  executors.Set(kDocOpChangeColorDepth,
                WithRecord<ColorDepthParams>([](DocOpTask& task, ColorDepthParams& p) { return ChangeColorDepth(task, p); }));
}
