/*
 * Draws into one cell of tiled content while keeping its former pixels for reading and undo.
 * BeginEdit pairs the cell with a second buffer of the same descriptor, and PrepareTiles fills
 * whichever of the two started out without tiles, as areas are touched. Reads go to the backup and
 * writes to the cell, so drawing does not feed back into what is read during an edit. Bind and
 * SetCell must come first, because the cell is found through content_, layer_ and frame_. Writes
 * that cannot be made still answer S_OK and leave their status in writeStatus_.
 */
#include "pluginhost/surface/DrawSurface.h"

#include <algorithm>

#include "imaging/buffers/BufferBlock.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/pixels/BlendDesc.h"
#include "imaging/pixels/SpanCompositor.h"
#include "imaging/tiles/TileGeometry.h"
#include "platform/errors.h"
#include "pluginhost/contract/MergeCode.h"
#include "pluginhost/surface/TurnedRows.h"

namespace {

// Indexed like the tool set's editChannels, so the order red, green, blue, alpha must stay.
constexpr uint32_t kChannelFlags[4] = {kSpanWriteRed, kSpanWriteGreen, kSpanWriteBlue, kSpanWriteAlpha};
constexpr uint32_t kColorChannels = kSpanWriteRed | kSpanWriteGreen | kSpanWriteBlue;
constexpr uint32_t kBlendColorByAlphaId = 30;

RECT PixelRect(const POINT& p) { return {p.x, p.y, p.x + 1, p.y + 1}; }

bool Inside(const TiledBitmap& bitmap, const POINT& p) {
  return p.x >= 0 && p.y >= 0 && p.x < bitmap.Width() && p.y < bitmap.Height();
}

}  // namespace

DrawSurface::~DrawSurface() {
  FreeBackup();
  ReleasePluginSlots();
}

// The backup goes first, while content_ still names the document whose manager has to release it.
void DrawSurface::Bind(DocData* content, double previewScale) {
  FreeBackup();
  cell_ = nullptr;
  content_ = content;
  scale_ = previewScale;
}

// Only the lock is dropped, not a backup. RestoreBackup finds its cell through layer_ and frame_,
// so changing them during an edit would put the saved pixels into another cell.
void DrawSurface::SetCell(int32_t layer, int32_t frame) {
  cell_ = nullptr;
  layer_ = layer;
  frame_ = frame;
}

// The lock is taken on first use and cached in cell_; whoever exchanges the cell's buffer must
// clear cell_ so that the next call locks the new one.
TiledBitmap* DrawSurface::Cell() {
  if (!content_ || layer_ < 0 || layer_ >= content_->LayerCount() || frame_ < 0 ||
      frame_ >= content_->FrameCount()) {
    return nullptr;
  }
  if (!cell_ && content_->LockCell(cell_, layer_, frame_) != kStatusOk) {
    cell_ = nullptr;
    KeepFailure(kStatusFailed);
  }
  return cell_.Get();
}

int32_t DrawSurface::TurnHeight() const {
  return rowsFromBottom_ && content_ ? static_cast<int32_t>(content_->Info().height) : 0;
}

// The first failure wins; later ones do not overwrite it until BeginEdit resets the status.
void DrawSurface::KeepFailure(Status status) {
  if (writeStatus_ == kStatusOk) writeStatus_ = status;
}

Status DrawSurface::BeginEdit(BOOL copy, uint32_t mode) {
  if (InEdit() || !Cell()) return kStatusFailed;
  BufferManager& manager = Manager();
  // Cell takes the frame first, while LockCell and MarkCellModified take the layer first.
  BufferHandle* cell = content_->Cell(frame_, layer_);
  BufferDescriptor descriptor;
  Status status = manager.GetDescriptor(*cell, &descriptor);
  BufferHandle fresh;
  if (status == kStatusOk) status = manager.Allocate(&fresh, descriptor, kBufferNoFill);
  if (status != kStatusOk) return status;
  manager.MarkModified(fresh);
  // Any value other than kEditKeepCell counts as kEditNewCell.
  mode_ = mode == kEditKeepCell ? kEditKeepCell : kEditNewCell;
  writeStatus_ = kStatusOk;
  placedMask_ = nullptr;
  if (mode_ == kEditNewCell) {
    backupHandle_ = *cell;
    *cell = fresh;
    // The old lock still refers to the buffer that has just become the backup; clearing it makes
    // Cell() below lock the fresh one.
    cell_ = nullptr;
  } else {
    backupHandle_ = fresh;
  }
  status = manager.Lock(backup_, backupHandle_);
  if (status == kStatusOk && !Cell()) status = kStatusFailed;
  if (status != kStatusOk) {
    // backupHandle_ is already set, so the edit counts as begun and must be undone before
    // reporting the failure.
    RestoreBackup();
    return status;
  }
  absentBefore_.assign(static_cast<size_t>(cell_->TileCount()), false);
  TiledBitmap& kept = mode_ == kEditNewCell ? *backup_ : *cell_;
  TiledBitmap& receiving = mode_ == kEditNewCell ? *cell_ : *backup_;
  BufferManager::CopyPalette(kept, receiving);
  if (copy) {
    const RECT all = cell_->Bounds();
    PrepareTiles(all);
    manager.MarkModified(mode_ == kEditNewCell ? *cell : backupHandle_);
  }
  // A tile that could not be copied shows up here through writeStatus_; unlike the failures above,
  // this leaves the edit open.
  return writeStatus_;
}

// Outside an edit this returns false without keeping a failure; an area that misses the cell is a
// success with nothing to do.
bool DrawSurface::PrepareTiles(const RECT& area) {
  if (!InEdit() || !cell_) return false;
  const RECT r = IntersectRects(area, cell_->Bounds());
  if (IsEmptyRect(r)) return true;
  TiledBitmap& from = mode_ == kEditNewCell ? *backup_ : *cell_;
  TiledBitmap& to = mode_ == kEditNewCell ? *cell_ : *backup_;
  const int32_t shift = cell_->TileShift();
  bool ok = true;
  // Right and bottom are exclusive, hence the minus one: with a shift of 8, a right edge of 256
  // ends in column 0 and one of 257 in column 1.
  for (int32_t row = r.top >> shift; row <= (r.bottom - 1) >> shift; ++row) {
    for (int32_t column = r.left >> shift; column <= (r.right - 1) >> shift; ++column) {
      const size_t index = static_cast<size_t>(row * cell_->TilesAcross() + column);
      TileRecord* target = to.TileAt(column, row);
      TileRecord* source = from.TileAt(column, row);
      // A tile is handled once per edit. Without the absentBefore_ test, a tile first created by
      // drawing would be saved on the next call as if it were the former content.
      if (!target->IsEmpty() || absentBefore_[index]) continue;
      if (source->IsEmpty()) {
        // In mode 1 a tile the cell never held has nothing to save; it is
        // remembered so the restore can make it absent again.
        if (mode_ == kEditKeepCell) absentBefore_[index] = true;
        continue;
      }
      to.TransferTile(target, source, kTransferIfEmpty);
      // Success is judged by the target: still empty after the transfer means the tile could not
      // be supplied.
      if (target->IsEmpty()) ok = false;
    }
  }
  if (!ok) KeepFailure(kStatusOutOfMemory);
  return ok;
}

HRESULT DrawSurface::PrepareRect(const RECT* rect) {
  if (!rect) return E_INVALIDARG;
  return PrepareTiles(*rect) ? S_OK : E_FAIL;
}

// The lock in backup_ is dropped before its buffer is released, and an empty handle afterwards is
// what makes InEdit false.
void DrawSurface::FreeBackup() {
  if (!InEdit()) return;
  backup_ = nullptr;
  placedMask_ = nullptr;
  if (content_) Manager().Release(backupHandle_);
  backupHandle_ = BufferHandle();
  absentBefore_.clear();
}

Status DrawSurface::RestoreBackup() {
  if (!InEdit() || !content_) return kStatusFailed;
  Status status = kStatusOk;
  BufferHandle* cell = content_->Cell(frame_, layer_);
  if (mode_ == kEditNewCell) {
    // The former buffer is the cell again; the drawn one goes.
    cell_ = nullptr;
    const BufferHandle drawn = *cell;
    *cell = backupHandle_;
    // Emptied so that FreeBackup below does not release the buffer that is the cell's again.
    backupHandle_ = BufferHandle();
    backup_ = nullptr;
    Manager().Release(drawn);
  } else if (backup_ && cell_) {
    for (int32_t i = 0; i < cell_->TileCount(); ++i) {
      TileRecord* saved = backup_->Tile(i);
      // Swapping needs no new memory; the drawn tile lands in the backup and goes with it.
      if (!saved->IsEmpty()) std::swap(*cell_->Tile(i), *saved);
      if (absentBefore_[static_cast<size_t>(i)]) cell_->FreeTile(cell_->Tile(i));
    }
    status = content_->MarkCellModified(layer_, frame_);
  } else {
    status = kStatusFailed;
  }
  FreeBackup();
  return status;
}

// The mode flips with the buffers: a new cell holding only the touched tiles becomes just the
// partial backup that kEditKeepCell expects. A second call swaps everything back.
Status DrawSurface::SwapBackup() {
  if (!InEdit() || !content_) return kStatusFailed;
  std::swap(*content_->Cell(frame_, layer_), backupHandle_);
  std::swap(cell_, backup_);
  mode_ = mode_ == kEditNewCell ? kEditKeepCell : kEditNewCell;
  return cell_ ? kStatusOk : kStatusFailed;
}

const TiledBitmap* DrawSurface::ReadSource() { return backup_ ? backup_.Get() : Cell(); }

HRESULT DrawSurface::GetSelection(ISelection** selection) {
  if (!selection) return E_INVALIDARG;
  *selection = content_ ? &content_->Selection() : nullptr;
  return content_ ? S_OK : E_FAIL;
}

HRESULT DrawSurface::GetPixel(const POINT* point, uint16_t color[4]) {
  if (!point || !color) return E_INVALIDARG;
  TiledBitmap* cell = Cell();
  if (!cell) return E_FAIL;
  // A point outside the cell yields four zeros and S_OK.
  std::fill(color, color + 4, 0);
  const POINT at = TurnedPoint(*point, TurnHeight());
  if (!Inside(*cell, at)) return S_OK;
  // In this mode the backup holds only tiles saved so far, so the tile is saved before ReadSource
  // reads from it.
  if (mode_ == kEditKeepCell) PrepareTiles(PixelRect(at));
  ReadSource()->GetPixel(at, color);
  return S_OK;
}

HRESULT DrawSurface::ReadBlock(FilterBlock* block) {
  if (!block || !block->pixels) return E_INVALIDARG;
  if (!Cell()) return E_FAIL;
  const TurnedBlock turned(*block, TurnHeight());
  if (mode_ == kEditKeepCell) PrepareTiles(block->area);
  ReadSource()->ReadBlockClamped(block);
  return S_OK;
}

HRESULT DrawSurface::BlendPixel(const POINT* point, const uint8_t* color, uint32_t mergeCode) {
  if (!point || !color) return E_INVALIDARG;
  TiledBitmap* cell = Cell();
  const POINT at = TurnedPoint(*point, TurnHeight());
  // Inside is tested before PrepareTiles, so a point off the cell costs no tile copy.
  if (!cell || !InEdit() || !Inside(*cell, at) || !PrepareTiles(PixelRect(at))) return S_OK;
  uint32_t pixel;
  // Copied bytewise because the caller's four bytes need not be aligned for a uint32_t.
  std::memcpy(&pixel, color, sizeof pixel);
  if (cell->BlendPixel(at, pixel, MergeCodeToBlendOp(mergeCode), kSpanFlags32) != kStatusOk) {
    KeepFailure(kStatusFailed);
  }
  content_->MarkCellModified(layer_, frame_);
  return S_OK;
}

HRESULT DrawSurface::BlendPixel64(const POINT* point, const uint16_t* color, uint32_t mergeCode) {
  if (!point || !color) return E_INVALIDARG;
  TiledBitmap* cell = Cell();
  const POINT at = TurnedPoint(*point, TurnHeight());
  if (!cell || !InEdit() || !Inside(*cell, at) || !PrepareTiles(PixelRect(at))) return S_OK;
  if (cell->BlendPixel64(at, color, MergeCodeToBlendOp(mergeCode), kSpanFlags32) != kStatusOk) {
    KeepFailure(kStatusFailed);
  }
  content_->MarkCellModified(layer_, frame_);
  return S_OK;
}

// Cached by the summed offset: an offset of 10,0 with a transform offset of 5,-2 gives 15,-2, and
// the mask is rebuilt only when that sum changes. Needs cell_ locked, as the moved mask takes the
// cell's size.
TiledBitmap* DrawSurface::PlacedMask() {
  BitmapSurface& selection = content_->Selection();
  const SelectionGeometry& geometry = selection.Geometry();
  const POINT offset = {geometry.offset.x + geometry.transformOffset.x,
                        geometry.offset.y + geometry.transformOffset.y};
  if (placedMask_ && offset.x == placedOffset_.x && offset.y == placedOffset_.y) return placedMask_.Get();
  RefPtr<TiledBitmap> mask;
  if (selection.LockCurrentMask(mask) != kStatusOk) return nullptr;
  placedOffset_ = offset;
  if (offset.x == 0 && offset.y == 0) {
    // An unmoved selection shares its own mask rather than a copy.
    placedMask_ = mask;
    return placedMask_.Get();
  }
  // A moved selection gates where it now lies.
  placedMask_ = new TiledBitmap;
  if (placedMask_->Create(mask->Format(), cell_->Width(), cell_->Height(), mask->TileSize(), 0, mask->XDpi(),
                          mask->YDpi()) != kStatusOk ||
      placedMask_->CopyFromAt(mask.Get(), nullptr, offset.x, offset.y) != kStatusOk) {
    placedMask_ = nullptr;
  }
  return placedMask_.Get();
}

HRESULT DrawSurface::CommitBlock(FilterBlock* block, uint32_t mergeCode) {
  if (!block || !block->pixels) return E_INVALIDARG;
  TiledBitmap* cell = Cell();
  // Outside an edit there is no backup to undo to, so nothing is written.
  if (!cell || !InEdit()) return S_OK;
  uint32_t flags = kSpanFlags32;
  const uint32_t op = MergeCodeToBlendOp(mergeCode);
  BlendDesc blend = FullOpacityBlend(op);
  if (tools_) {
    for (int c = 0; c < 4; ++c) {
      // With only the alpha entry off, kSpanWriteAlpha is cleared and the colour channels are
      // still written.
      if (!tools_->prefs.editChannels[c]) flags &= ~kChannelFlags[c];
    }
  }
  // Layer 0 is the background layer: the blend gets the background colour in both depths, for
  // cells of either kind.
  if (layer_ == 0) {
    if (tools_) {
      ColorValue wide, narrow;
      tools_->background.To64(wide, ColorType::Rgba16);
      wide.Channels64(blend.color16);
      tools_->background.To32(narrow, ColorType::Rgba8);
      const uint32_t background = narrow.Channels32();
      std::memcpy(blend.color8, &background, sizeof background);
    }
  } else if (op == kBlendColorByAlphaId) {
    // Above the background layer only alpha is taken away.
    flags &= ~kColorChannels;
  }
  const TurnedBlock turned(*block, TurnHeight());
  BitmapSurface& selection = content_->Selection();
  // Merge codes from kMergeGroupCFirst on ignore the selection.
  const bool gated = selection.HasSelection() != 0 && mergeCode < kMergeGroupCFirst;
  Status status;
  if (!gated && mode_ == kEditNewCell && backup_) {
    // The former pixels of the tiles the block replaces are read from the
    // backup rather than copied into the cell first.
    status = cell->CompositeBlockOver(block, *backup_, blend, flags);
  } else if (!PrepareTiles(block->area)) {
    // PrepareTiles has already kept the failure, and writing now would lose pixels that were not
    // saved.
    return S_OK;
  } else if (gated) {
    TiledBitmap* mask = PlacedMask();
    if (!mask) {
      KeepFailure(kStatusFailed);
      return S_OK;
    }
    status = IsMergeThroughMaskFirstForm(mergeCode) ? cell->CompositeBlockMasked(block, mask, blend, flags)
                                                    : cell->CompositeBlockGated(block, mask, blend, flags);
  } else {
    status = cell->CompositeBlock(block, blend, flags);
  }
  // A plain kStatusFailed from compositing is not recorded here, whereas the single-pixel writes
  // do record it.
  if (status != kStatusOk && status != kStatusFailed) KeepFailure(status);
  content_->MarkCellModified(layer_, frame_);
  return S_OK;
}
