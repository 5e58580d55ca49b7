/*
 * These executors copy, cut and paste the current cell's pixels through the Windows clipboard, on
 * a working copy of the document. Copying and cutting gather up to three bitmaps (a 24-bit
 * picture, the pixels in their own format and a coverage mask), turn each into a packed DIB and
 * only then open the clipboard. Pasting goes the other way: the clipboard is read first, then the
 * image becomes the floating selection of the current layer and stays floating. The selection
 * surface of the working copy is the state they share, so each path must leave its float,
 * descriptor and offsets consistent.
 */
#include "operations/executors/ClipboardExecutors.h"

#include <algorithm>

#include "imaging/buffers/BufferManager.h"
#include "imaging/pixels/ClipboardGuard.h"
#include "imaging/pixels/Dib.h"
#include "operations/executors/ExecutorSteps.h"
#include "operations/executors/FloatSteps.h"
#include "operations/params/SelectionParams.h"

namespace {

constexpr uint32_t kClipDpi = 75;
constexpr int32_t kTileSize = 64;
constexpr uint32_t kFormat24 = 7;
constexpr uint32_t kFormat32 = 8;
constexpr uint32_t kFormat64 = 9;

// The cell an operation works on: the current layer in the current frame.
struct CellPlace {
  int32_t layer;
  int64_t frame;
};

bool FindCell(DocOpTask& task, CellPlace& place) {
  const DocData& content = *task.working;
  // The place comes from the selection as submitted but is checked against the working copy, so a
  // layer or frame that does not exist there is refused before any cell is touched.
  place = {task.submitted.CurrentLayer(), task.submitted.CurrentFrame()};
  return place.layer >= 0 && place.layer < content.LayerCount() && place.frame >= 0 &&
         place.frame < content.FrameCount();
}

// Cut areas and the clipboard image's background: layers above the first are cleared to transparent.
ColorValue FillColor(const ColorParams& params, int32_t layer) {
  return layer > 0 ? ColorValue::From32(0) : params.color;
}

uint32_t Bgra(const ColorValue& color) {
  ColorValue narrow;
  color.To32(narrow, ColorType::Rgba8);
  return narrow.Channels32();
}

Status MakeBitmap(RefPtr<TiledBitmap>& bitmap, uint32_t format, int32_t width, int32_t height) {
  bitmap.Set(new TiledBitmap);
  // The reference is set even when creation fails, so callers must look at the status before they
  // use the bitmap.
  Status status =
      bitmap->Create(static_cast<int32_t>(format), width, height, kTileSize, 1, kClipDpi, kClipDpi);
  return status == kStatusOk ? bitmap->AllocateAllTiles(true) : status;
}

void FillWith(TiledBitmap& bitmap, uint32_t bgra) {
  // Both entries of the pair hold the same colour, which makes the fill uniform.
  const uint32_t colors[2] = {bgra, bgra};
  bitmap.Fill(colors, 0);
}

// A packed DIB of the bitmap in its own format; null when it cannot be made.
HGLOBAL PackBitmap(TiledBitmap& bitmap) {
  Dib dib;
  if (dib.Create(static_cast<PixelFormat>(bitmap.Format()), bitmap.Width(), bitmap.Height(), true, kClipDpi,
                 kClipDpi) != kStatusOk) {
    return nullptr;
  }
  // The smaller of the two counts keeps the copy inside both palettes: 256 entries in the DIB and
  // 16 in the bitmap copy 16. Zero here means that one side has no palette; the loop below then
  // writes a ramp if the DIB has entries, where entry 128 becomes 0xFF808080, and does nothing
  // otherwise.
  const uint32_t entries = std::min(dib.PaletteEntries(), bitmap.PaletteCount());
  if (entries) {
    std::copy_n(bitmap.Palette(), entries, dib.Palette());
  } else {
    // A grey mask has no palette of its own: its 8-bit DIB carries the grey ramp.
    for (uint32_t i = 0; i < dib.PaletteEntries(); ++i) dib.Palette()[i] = 0xFF000000u | (i * 0x010101u);
  }
  if (bitmap.CopyToDibRows(&dib, nullptr, kTransferOverwrite) != kStatusOk) return nullptr;
  // The exported block belongs to the caller, which must free it or hand it to the clipboard.
  return dib.ExportPacked();
}

// The blocks built before the clipboard is opened, so a failure on the way
// leaves the clipboard as it was; the clipboard owns each one it took.
class ClipBlocks {
 public:
  ~ClipBlocks() {
    // Only blocks the clipboard did not take are still set here, because Publish clears each slot
    // it hands over. Freeing one the clipboard owns would corrupt the clipboard's data.
    for (HGLOBAL block : blocks_) {
      if (block) GlobalFree(block);
    }
  }
  Status Add(TiledBitmap* bitmap, uint32_t number) {
    // A missing bitmap is no error: without a selection there is no mask, and that slot simply
    // stays empty.
    if (!bitmap) return kStatusOk;
    HGLOBAL block = PackBitmap(*bitmap);
    if (!block) return kStatusOutOfMemory;
    // The number is both the slot and what Publish passes to SetData, so it must be below
    // kNumbers.
    blocks_[number] = block;
    return kStatusOk;
  }
  Status Publish(HWND owner) {
    ClipboardGuard clipboard(ClipboardGuard::kOpenNow, owner);
    if (!clipboard.IsOpen()) return kStatusFailed;
    // Emptying comes before the first SetData, so the old contents do not mix with the new blocks.
    Status status = clipboard.Empty();
    for (uint32_t number = 0; number < kNumbers && status == kStatusOk; ++number) {
      if (!blocks_[number]) continue;
      status = clipboard.SetData(blocks_[number], number);
      // On success the system owns the handle, so the slot is cleared at once. A refused block
      // keeps its slot, ends the loop and is freed by the destructor.
      if (status == kStatusOk) blocks_[number] = nullptr;
    }
    // The clipboard is closed after a failure too, and the earlier error wins over the result of
    // closing.
    const Status closed = clipboard.Close();
    return status == kStatusOk ? closed : status;
  }

 private:
  static constexpr uint32_t kNumbers = 4;
  HGLOBAL blocks_[kNumbers] = {};
};

// T, D and K of the selection's bounding box: the colour with the floating
// pixels over it, the floating pixels alone and the coverage.
Status BuildSelectionImages(BitmapSurface& selection, uint32_t background, RefPtr<TiledBitmap>& image,
                            RefPtr<TiledBitmap>& data, RefPtr<TiledBitmap>& mask) {
  RefPtr<TiledBitmap> pixels;
  RefPtr<TiledBitmap> coverage;
  Status status = selection.LockCurrentFloat(pixels);
  if (status == kStatusOk) status = selection.LockCurrentMask(coverage);
  RECT bounds{};
  if (status == kStatusOk) status = selection.ReadBounds(&bounds, true);
  if (status != kStatusOk) return status;
  const SelectionGeometry& geometry = selection.Geometry();
  // The bounds include the selection's displacement, while the float and mask buffers do not.
  // Subtracting both offsets gives the rectangle inside the buffers: a left edge of 40 with
  // offsets 25 and 5 reads from column 10.
  const LONG dx = geometry.offset.x + geometry.transformOffset.x;
  const LONG dy = geometry.offset.y + geometry.transformOffset.y;
  const RECT r = {bounds.left - dx, bounds.top - dy, bounds.right - dx, bounds.bottom - dy};
  const int32_t w = r.right - r.left;
  const int32_t h = r.bottom - r.top;
  // An empty bounding box fails here, before a bitmap without area is requested.
  if (w <= 0 || h <= 0) return kStatusFailed;
  status = MakeBitmap(image, kFormat24, w, h);
  // The pixels and the mask keep the formats of their sources, so only the plain picture is
  // reduced to 24 bits.
  if (status == kStatusOk) status = MakeBitmap(data, static_cast<uint32_t>(pixels->Format()), w, h);
  if (status == kStatusOk) status = MakeBitmap(mask, static_cast<uint32_t>(coverage->Format()), w, h);
  if (status != kStatusOk) return status;
  // The background must be down before the floating pixels are composited, since it shows wherever
  // the coverage is not full.
  FillWith(*image, background);
  const BlendDesc normal = FullOpacityBlend(kBlendNormal);
  // The coverage is both source and mask here; the two calls after it use it to mask the floating
  // pixels. All three read the same rectangle and write at 0, 0, so the results line up pixel for
  // pixel.
  status = mask->CompositeMaskedFrom(coverage.Get(), coverage.Get(), &normal, &r, 0, 0);
  if (status == kStatusOk) status = data->CompositeMaskedFrom(pixels.Get(), coverage.Get(), &normal, &r, 0, 0);
  if (status == kStatusOk) status = image->CompositeMaskedFrom(pixels.Get(), coverage.Get(), &normal, &r, 0, 0);
  return status;
}

Status CopySelection(DocOpThread& thread, DocOpTask& task, const ColorParams& params) {
  CellPlace place;
  if (!FindCell(task, place)) return kStatusInvalidArgument;
  DocData& content = *task.working;
  const ColorValue color = FillColor(params, place.layer);
  // Only a cut writes to the cell, so only a cut needs a private copy of it. It must be detached
  // before it is locked, or the lock would give the shared buffer.
  Status status = params.cut ? content.DetachCell(place.layer, place.frame, true) : kStatusOk;
  RefPtr<TiledBitmap> cell;
  if (status == kStatusOk) status = content.LockCell(cell, place.layer, place.frame);
  if (status != kStatusOk) return status;
  BitmapSurface& selection = content.Selection();
  const bool selected = selection.HasSelection() == 1;
  bool lifted = false;
  RefPtr<TiledBitmap> image;
  RefPtr<TiledBitmap> data;
  RefPtr<TiledBitmap> mask;
  if (selected) {
    // Pixels that already float are used as they are. Otherwise they are captured just for this
    // operation, and the flag makes sure that float is released at the end.
    if (!selection.IsFloating()) {
      status = selection.CapturePixels(*cell, params.cut != 0, color);
      lifted = true;
    }
    if (status == kStatusOk) status = BuildSelectionImages(selection, Bgra(color), image, data, mask);
  } else {
    status = MakeBitmap(image, kFormat24, cell->Width(), cell->Height());
    if (status == kStatusOk) status = image->CopyFromAt(cell.Get(), nullptr, 0, 0);
    // Without a selection the cell itself serves as the data bitmap. This shares the buffer
    // instead of copying it, so the blocks must be built before a cut fills the cell below.
    data = cell;
  }
  ClipBlocks blocks;
  if (status == kStatusOk) status = blocks.Add(image.Get(), kClipDib);
  if (status == kStatusOk) status = blocks.Add(data.Get(), kClipDataDib);
  if (status == kStatusOk) status = blocks.Add(mask.Get(), kClipMaskDib);
  if (status == kStatusOk) status = blocks.Publish(thread.MainWindow());
  // With no selection the cut clears the whole cell, and only once the clipboard has the pixels; a
  // failed publish leaves them in place. With a selection, the capture above was already given the
  // cut flag and the fill colour.
  if (status == kStatusOk && !selected && params.cut) FillWith(*cell, Bgra(color));
  // The mark is set even when a step failed, because the capture may already have changed the
  // cell.
  if (params.cut) content.MarkCellModified(place.layer, place.frame);
  // A plain copy of pixels that were floating beforehand leaves them floating; a cut, or a float
  // made here, ends with none.
  if (lifted || params.cut) selection.FreeFloat();
  return status == kStatusOk ? content.ReportProgress(1.0f) : status;
}

Status CutSelection(DocOpThread& thread, DocOpTask& task, ColorParams& params) {
  if (params.toClipboard) {
    // The shared path reads this flag to decide whether to detach and clear the cell.
    params.cut = 1;
    return CopySelection(thread, task, params);
  }
  CellPlace place;
  if (!FindCell(task, place)) return kStatusInvalidArgument;
  DocData& content = *task.working;
  Status status = content.DetachCell(place.layer, place.frame, true);
  RefPtr<TiledBitmap> cell;
  if (status == kStatusOk) status = content.LockCell(cell, place.layer, place.frame);
  if (status != kStatusOk) return status;
  BitmapSurface& selection = content.Selection();
  // True when there was no selection: everything is then selected for this cut alone, and the
  // selection is freed again at the end.
  const bool selectedHere = selection.HasSelection() != 1;
  if (selectedHere) status = selection.SelectAll();
  // Pixels that already float have left the cell, so dropping the float below is the whole cut.
  // Otherwise the capture lifts them and leaves the fill colour behind.
  if (status == kStatusOk && !selection.IsFloating()) {
    status = selection.CapturePixels(*cell, true, FillColor(params, place.layer));
  }
  content.MarkCellModified(place.layer, place.frame);
  selection.FreeFloat();
  if (selectedHere) selection.FreeAll();
  return status == kStatusOk ? content.ReportProgress(1.0f) : status;
}

// The pasted image becomes the floating selection, fully selected, over the current layer.
Status FloatImage(BitmapSurface& selection, TiledBitmap& image, int32_t layer) {
  // The surface briefly takes the image's format and size, so that SelectAll covers exactly the
  // pasted image and not the document. The old descriptor is copied before the reset and put back
  // at the end, after a failure too.
  const BufferDescriptor kept = selection.Geometry().descriptor;
  BufferDescriptor descriptor = kept;
  descriptor.format = static_cast<uint32_t>(image.Format());
  descriptor.width = static_cast<uint32_t>(image.Width());
  descriptor.height = static_cast<uint32_t>(image.Height());
  selection.SetBufferDescriptor(descriptor);
  selection.Geometry().Reset();
  Status status = selection.SelectAll();
  if (status == kStatusOk) status = selection.CapturePixels(image, false, ColorValue::From32(0));
  // The layer is remembered because committing the float later looks here for the cell to write
  // to.
  selection.Geometry().sourceLayer = static_cast<uint32_t>(layer);
  selection.SetBufferDescriptor(kept);
  return status;
}

// The mask that came with the pixels replaces the full coverage.
void TakeMask(BitmapSurface& selection, BufferManager& manager, const Dib& dib) {
  RefPtr<TiledBitmap> mask;
  RefPtr<TiledBitmap> coverage;
  if (MakeBitmap(mask, static_cast<uint32_t>(dib.Format()), static_cast<int32_t>(dib.Width()),
                 static_cast<int32_t>(dib.Height())) != kStatusOk ||
      selection.LockMask(coverage) != kStatusOk) {
    // A mask that cannot be made or locked is no failure of the paste: the full coverage from
    // FloatImage stays in force.
    return;
  }
  const uint32_t entries = std::min(dib.PaletteEntries(), mask->PaletteCount());
  if (entries) std::copy_n(dib.Palette(), entries, mask->Palette());
  if (mask->CopyFromDibRows(&dib, nullptr, kTransferOverwrite) == kStatusOk &&
      coverage->CopyFromAt(mask.Get(), nullptr, 0, 0) == kStatusOk) {
    // The mask buffer is marked modified only after both copies succeeded, as its pixels are
    // written directly through the lock.
    manager.MarkModified(selection.Mask());
  }
}

// The selection's centre lands on the point; an image as wide (or high) as the cell is flush with its edge.
void PlaceAt(BitmapSurface& selection, const DocData& content, int32_t x, int32_t rowFromBottom) {
  RECT bounds{};
  if (selection.ReadBounds(&bounds, true) != kStatusOk) return;
  // The row counts from the bottom and the bounds from the top. In a cell 100 high, row 0 becomes
  // y 99 and row 99 becomes y 0.
  const int32_t y = static_cast<int32_t>(content.Info().height) - 1 - rowFromBottom;
  SelectionGeometry& geometry = selection.Geometry();
  // The offset moves by the distance from the present centre to the point: bounds from 10 to 30
  // have their centre at 20, so x 50 adds 30.
  geometry.offset.x += x - (bounds.left + bounds.right) / 2;
  geometry.offset.y += y - (bounds.top + bounds.bottom) / 2;
  if (bounds.right - bounds.left == static_cast<LONG>(content.Info().width)) {
    // Cancelling the transform's offset makes the two add up to zero, which puts the left edge at
    // column 0 whatever the point was.
    geometry.offset.x = -geometry.transformOffset.x;
  }
  if (bounds.bottom - bounds.top == static_cast<LONG>(content.Info().height)) {
    geometry.offset.y = -geometry.transformOffset.y;
  }
}

Status PasteSelection(DocOpThread& thread, DocOpTask& task, const ColorParams& params) {
  CellPlace place;
  if (!FindCell(task, place)) return kStatusInvalidArgument;
  Dib dib;
  Dib maskDib;
  bool fromDataDib = false;
  bool hasMask = false;
  // The clipboard is read before the document is touched, so an empty or unreadable clipboard
  // changes nothing.
  Status status = ReadClipboardImage(thread.MainWindow(), dib, fromDataDib, maskDib, hasMask);
  if (status != kStatusOk) return status;
  DocData& content = *task.working;
  // A 64-bit DIB keeps its depth; any other depth is converted to 32 bits.
  const bool wide = dib.Header()->biBitCount == 64;
  RefPtr<TiledBitmap> image;
  status = MakeBitmap(image, wide ? kFormat64 : kFormat32, static_cast<int32_t>(dib.Width()),
                      static_cast<int32_t>(dib.Height()));
  if (status == kStatusOk) status = content.DetachCell(place.layer, place.frame, true);
  if (status == kStatusOk) status = content.ReportProgress(0.3f);
  // Pixels still floating from before are committed to their layer first, since FloatImage
  // replaces the float and they would be lost.
  if (status == kStatusOk) status = DropFloatingSelection(task);
  if (status == kStatusOk) status = content.ReportProgress(0.7f);
  if (status == kStatusOk) status = image->CopyFromDib(&dib, nullptr, !fromDataDib);
  BitmapSurface& selection = content.Selection();
  if (status == kStatusOk) status = FloatImage(selection, *image, place.layer);
  if (status != kStatusOk) return status;
  // The mask can only go in after FloatImage, whose SelectAll creates the coverage it replaces.
  // Placing comes last because it measures the finished selection.
  if (hasMask) TakeMask(selection, content.Manager(), maskDib);
  PlaceAt(selection, content, params.pasteX, params.pasteY);
  return content.ReportProgress(1.0f);
}

}  // namespace

void InstallClipboardExecutors(DocOpExecutors& executors) {
  // Unlike WithRecord, this adapter also passes the thread on, because the clipboard needs the
  // main window as its owner. A record of another type is refused.
  auto record = [](auto run) {
    return [run](DocOpThread& thread, DocOpTask& task, RefObject* params) -> Status {
      auto* colors = dynamic_cast<ColorParams*>(params);
      return colors ? run(thread, task, *colors) : kStatusInvalidArgument;
    };
  };
  executors.Set(kDocOpCopySelection, record(CopySelection));
  executors.Set(kDocOpCutSelection, record(CutSelection));
  executors.Set(kDocOpPasteSelection, record(PasteSelection));
  for (UINT code : {kDocOpCutFramesToClip, kDocOpCopyFramesToClip, kDocOpPasteFramesFromClip}) {
    executors.Set(code, WithoutRecord([](DocOpTask& task) { return task.working->ReportProgress(1.0f); }));
  }
}

Status ReadClipboardImage(HWND owner, Dib& image, bool& fromDataDib, Dib& mask, bool& hasMask) {
  ClipboardGuard clipboard(ClipboardGuard::kOpenNow, owner);
  if (!clipboard.IsOpen()) return kStatusFailed;
  HANDLE data = nullptr;
  // The program's own format is preferred, and the standard DIB is tried only when that one is
  // absent. The flag tells the caller which of the two it got.
  fromDataDib = clipboard.GetData(data, kClipDataDib) == kStatusOk && data;
  if (!fromDataDib && (clipboard.GetData(data, kClipDib) != kStatusOk || !data)) return kStatusFailed;
  // The handle still belongs to the clipboard, so it is imported while the clipboard is open and
  // is never freed here.
  Status status = image.ImportPacked(static_cast<HGLOBAL>(data));
  HANDLE maskData = nullptr;
  // The mask is optional: if it is absent or cannot be imported the flag is false, and the image's
  // own status is still returned.
  hasMask = status == kStatusOk && clipboard.GetData(maskData, kClipMaskDib) == kStatusOk && maskData &&
            mask.ImportPacked(static_cast<HGLOBAL>(maskData)) == kStatusOk;
  clipboard.Close();
  return status;
}
