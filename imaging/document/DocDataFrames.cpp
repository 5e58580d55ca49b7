// Structural edits of a content's frames, contents built from selections,
// the canvas size and the tile exchange of undo and redo.
#include <algorithm>
#include <utility>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/DocData.h"

// Edits a content's frames by changing two parallel structures together, the records in m_frames
// and the cell list of each layer, so one frame index has the same meaning in both. Methods that
// take a selection test it here first: its indices are sorted, so checking the last one covers the
// rest, and an empty list passes. Pixels are reached by locking a cell's handle, writing to the
// bitmap and marking the cell modified. An error or a refused progress report returns at once and
// leaves the steps already taken in place.
bool DocData::SelectionInRange(const FrameLayerSelection& selection) const {
  const auto& frames = selection.Frames().Items();
  const auto& layers = selection.Layers().Items();
  return (frames.empty() || frames.back() < static_cast<uint64_t>(FrameCount())) &&
         (layers.empty() || layers.back() < static_cast<uint32_t>(LayerCount()));
}

Status DocData::InsertFrames(int64_t at, int64_t n, const TimeSpan& delay, int64_t sourceFrame) {
  if (at < 0 || at > static_cast<int64_t>(m_frames.size()) || n < 0) {
    return kStatusInvalidArgument;
  }
  const bool duplicate = sourceFrame >= 0 && sourceFrame < FrameCount();
  // Locked before anything moves, so inserting in front of the source frame
  // does not change what is copied.
  std::vector<RefPtr<TiledBitmap>> sources(m_layers.size());
  // With at 2, n 3 and sourceFrame 4, the source frame ends up at index 7, yet the bitmaps held
  // here still belong to it.
  for (size_t l = 0; duplicate && l < m_layers.size(); ++l) {
    const Status status = LockCell(sources[l], static_cast<int32_t>(l), sourceFrame);
    if (status != kStatusOk) {
      return status;
    }
  }
  // A duplicate takes its pixels from the source frame but not its record: the delay is the
  // caller's and the name stays at its default.
  FrameRecord fresh;
  fresh.delay = delay;
  m_frames.insert(m_frames.begin() + at, static_cast<size_t>(n), fresh);
  m_info.frameCount = static_cast<uint32_t>(m_frames.size());
  for (int32_t l = 0; l < LayerCount(); ++l) {
    Status status = InsertCells(l, at, n, true);
    for (int64_t f = at; duplicate && status == kStatusOk && f < at + n; ++f) {
      RefPtr<TiledBitmap> target;
      status = LockCell(target, l, f);
      if (status == kStatusOk) {
        status = MarkCellModified(l, f);
      }
      if (status == kStatusOk) {
        status = sources[static_cast<size_t>(l)]->TransferTiles(target.Get(), nullptr, kTransferOverwrite);
      }
    }
    if (status != kStatusOk) {
      return status;
    }
  }
  return kStatusOk;
}

Status DocData::DeleteFrames(int64_t at, int64_t n) {
  if (at < 0 || n < 0 || at + n > static_cast<int64_t>(m_frames.size())) {
    return kStatusInvalidArgument;
  }
  m_frames.erase(m_frames.begin() + at, m_frames.begin() + at + n);
  for (int32_t l = 0; l < LayerCount(); ++l) {
    RemoveCells(l, at, n);
  }
  m_info.frameCount = static_cast<uint32_t>(m_frames.size());
  return kStatusOk;
}

// The target is a gap, not an index: the frame lands in front of frame to, and a value equal to
// the count means the end.
Status DocData::MoveFrame(int64_t from, int64_t to) {
  const int64_t count = static_cast<int64_t>(m_frames.size());
  if (from < 0 || from >= count || to < 0 || to > count) {
    return kStatusFailed;
  }
  if (from == to || to == from + 1) {
    return kStatusOk;
  }
  // Erasing the frame shifts the later ones down by one, so a move towards the end needs its gap
  // corrected. In A B C D, from 0 to 3 gives destination 2 and B C A D; from 3 to 1 keeps 1 and
  // gives A D B C.
  const int64_t destination = from < to ? to - 1 : to;
  auto move = [&](auto& items) {
    auto item = std::move(items[static_cast<size_t>(from)]);
    items.erase(items.begin() + from);
    items.insert(items.begin() + destination, std::move(item));
  };
  move(m_frames);
  for (auto& layer : m_layers) {
    move(layer->cells);
  }
  return kStatusOk;
}

// The selected positions trade places in all layers, whichever layers the selection names.
// Selected frames 1, 4 and 6 swap 1 with 6, while 4, the middle of an odd count, stays.
Status DocData::ReverseFrames(const FrameLayerSelection& selection) {
  if (!SelectionInRange(selection)) {
    return kStatusFailed;
  }
  const SortedIndexArray& frames = selection.Frames();
  const int32_t n = frames.Count();
  for (int32_t i = 0; i < n / 2; ++i) {
    const size_t a = frames.At(i);
    const size_t b = frames.At(n - 1 - i);
    std::swap(m_frames[a], m_frames[b]);
    for (auto& layer : m_layers) {
      std::swap(layer->cells[a], layer->cells[b]);
    }
  }
  return kStatusOk;
}

Status DocData::CopySelectionTo(DocData& dst, const FrameLayerSelection& selection, bool deep) const {
  if (!SelectionInRange(selection)) {
    return kStatusFailed;
  }
  const SortedIndexArray& frames = selection.Frames();
  const SortedIndexArray& layers = selection.Layers();
  dst.Clear();
  dst.m_info = m_info;
  dst.m_info.frameCount = static_cast<uint32_t>(frames.Count());
  dst.m_info.layerCount = static_cast<uint32_t>(layers.Count());
  dst.m_loadedInfo = m_loadedInfo;
  dst.m_newLayerCounter = m_newLayerCounter;
  dst.m_background = m_background;
  BufferDescriptor a;
  BufferDescriptor b;
  dst.MakeDescriptors(&a, &b);
  dst.m_selection.SetBufferDescriptor(b);
  // Frames are renumbered by their place in the selection: selected frames 2 and 5 become 0 and 1
  // in dst.
  for (int32_t f = 0; f < frames.Count(); ++f) {
    dst.m_frames.push_back(m_frames[frames.At(f)]);
  }
  for (int32_t s = 0; s < layers.Count(); ++s) {
    Status status = dst.InsertEmptyLayer(s);
    if (status != kStatusOk) {
      return status;
    }
    const DocLayer& source = *m_layers[layers.At(s)];
    DocLayer& target = *dst.m_layers[static_cast<size_t>(s)];
    target.record = source.record;
    target.cells.assign(static_cast<size_t>(frames.Count()), BufferHandle());
    for (int32_t f = 0; f < frames.Count(); ++f) {
      const BufferHandle& from = source.cells[frames.At(f)];
      if (from.IsEmpty()) {
        continue;
      }
      BufferHandle& to = target.cells[static_cast<size_t>(f)];
      if (deep) {
        status = dst.AllocateCell(&to, s, nullptr);
        if (status == kStatusOk) {
          status = m_manager.CopyPixels(from, to);
        }
      } else {
        // A shallow copy shares the buffer. The reference is added before the handle is stored
        // because each content releases its cells on its own; an uncounted handle would let one
        // release take the pixels from the other.
        status = m_manager.AddRef(from);
        if (status == kStatusOk) {
          to = from;
        }
      }
      if (status != kStatusOk) {
        return status;
      }
    }
  }
  return kStatusOk;
}

// Old pixels are stretched into rect, or over the whole new canvas when rect is null. An unchanged
// size returns early even if a rect is given.
Status DocData::ResizeCanvas(int32_t width, int32_t height, const RECT* rect, int32_t quality) {
  if (width <= 0 || height <= 0) {
    return kStatusInvalidArgument;
  }
  if (static_cast<uint32_t>(width) == m_info.width && static_cast<uint32_t>(height) == m_info.height) {
    return ReportProgress(1);
  }
  // The size is set before the loop because AllocateCell and MakeDescriptors are passed none and
  // have to take it from the content.
  m_info.width = static_cast<uint32_t>(width);
  m_info.height = static_cast<uint32_t>(height);
  m_info.stride = ImageRowBytes(m_info.pixelFormat, m_info.width);
  const RECT whole = {0, 0, width, height};
  const RECT& target = rect ? *rect : whole;
  for (int64_t f = 0; f < FrameCount(); ++f) {
    for (int32_t l = 0; l < LayerCount(); ++l) {
      BufferHandle& cell = *Cell(f, l);
      RefPtr<TiledBitmap> old;
      Status status = m_manager.Lock(old, cell);
      if (status != kStatusOk) {
        return status;
      }
      // The lock on old comes first so its pixels outlast the release. Emptying the handle keeps a
      // failed allocation from leaving a released buffer in the cell.
      m_manager.Release(cell);
      cell = BufferHandle();
      RefPtr<TiledBitmap> fresh;
      status = AllocateCell(&cell, l, nullptr);
      if (status == kStatusOk) {
        status = m_manager.Lock(fresh, cell);
      }
      if (status == kStatusOk) {
        BufferManager::CopyPalette(*old, *fresh);
        status = old->StretchTo(fresh.Get(), &target, &target, quality);
      }
      if (status == kStatusOk) {
        status = m_manager.MarkModified(cell);
      }
      if (status == kStatusOk) {
        status = ReportSteps(LayerCount() * f + l, LayerCount() * FrameCount());
      }
      if (status != kStatusOk) {
        return status;
      }
    }
  }
  // The selection's buffers still have the old size, so they are dropped and described anew.
  m_selection.FreeAll();
  BufferDescriptor a;
  BufferDescriptor b;
  MakeDescriptors(&a, &b);
  m_selection.SetBufferDescriptor(b);
  return ReportProgress(1);
}

Status DocData::ResizeCanvasAt(int32_t width, int32_t height, int32_t x, int32_t y) {
  // A rectangle of the old canvas size moves the pixels without scaling them: a 100 by 80 canvas
  // at 50, 60 gives 50, 60, 150, 140. It has to be computed before ResizeCanvas overwrites m_info.
  const RECT rect = {x, y, x + static_cast<int32_t>(m_info.width), y + static_cast<int32_t>(m_info.height)};
  return ResizeCanvas(width, height, &rect, 0);
}

Status DocData::ExchangeTiles(DocData& other) {
  if (other.LayerCount() != LayerCount() || other.FrameCount() != FrameCount()) {
    return kStatusInvalidArgument;
  }
  for (int64_t f = 0; f < FrameCount(); ++f) {
    for (int32_t l = 0; l < LayerCount(); ++l) {
      const BufferHandle& mine = *Cell(f, l);
      const BufferHandle& theirs = *other.Cell(f, l);
      // Equal ids mean both cells refer to the same buffer, which leaves nothing to exchange.
      if (mine.id == theirs.id) {
        continue;
      }
      RefPtr<TiledBitmap> a;
      RefPtr<TiledBitmap> b;
      Status status = LockCell(a, l, f);
      if (status == kStatusOk) {
        status = other.LockCell(b, l, f);
      }
      if (status == kStatusOk) {
        status = a->TransferTiles(b.Get(), nullptr, kTransferExchange);
      }
      if (status == kStatusOk) {
        status = MarkCellModified(l, f);
      }
      if (status == kStatusOk) {
        status = other.MarkCellModified(l, f);
      }
      if (status != kStatusOk) {
        return status;
      }
    }
  }
  return kStatusOk;
}

Status DocData::InsertFramesFrom(int64_t framePosition, int32_t layerPosition, const DocData& src, bool insertFrames,
                                 bool insertLayers) {
  const int64_t oldFrames = FrameCount();
  const int64_t srcFrames = src.FrameCount();
  if (framePosition < 0 || framePosition > oldFrames || layerPosition < 0 || layerPosition > LayerCount()) {
    return kStatusFailed;
  }
  // Frames: inserted, or only the part of src beyond the current end appended.
  const int64_t frameAt = insertFrames ? framePosition : std::min(oldFrames, framePosition + srcFrames);
  // Overlaying 5 frames at position 8 of 10 appends 3 at index 10, with records from src frame 2
  // onwards; src frames 0 and 1 are drawn on the existing frames 8 and 9. At position 2 nothing is
  // appended.
  const int64_t newFrames = insertFrames ? srcFrames : std::max<int64_t>(0, framePosition + srcFrames - oldFrames);
  const int64_t firstRecord = insertFrames ? 0 : srcFrames - newFrames;
  for (int64_t k = 0; k < newFrames; ++k) {
    m_frames.insert(m_frames.begin() + frameAt + k, src.m_frames[static_cast<size_t>(firstRecord + k)]);
  }
  // Existing layers are extended before new ones are added, because the new ones get cells for the
  // full frame count at once.
  for (int32_t l = 0; l < LayerCount(); ++l) {
    const Status status = InsertCells(l, frameAt, newFrames, true);
    if (status != kStatusOk) {
      return status;
    }
  }
  m_info.frameCount = static_cast<uint32_t>(m_frames.size());

  // Layers: inserted, or only those of src beyond the current top appended.
  const int32_t layerAt = insertLayers ? layerPosition : std::min(LayerCount(), layerPosition + src.LayerCount());
  // Overlaying 3 layers at position 3 of 4 appends 2, starting from src layer 1, while src layer 0
  // lands on layer 3.
  const int32_t newLayers =
      insertLayers ? src.LayerCount() : std::max(0, layerPosition + src.LayerCount() - LayerCount());
  const int32_t firstLayer = insertLayers ? 0 : src.LayerCount() - newLayers;
  const bool exclusive = HasExclusiveLayer();
  for (int32_t k = 0; k < newLayers; ++k) {
    Status status = InsertEmptyLayer(layerAt + k);
    if (status != kStatusOk) {
      return status;
    }
    LayerRecord& record = Layer(layerAt + k);
    record = src.Layer(firstLayer + k);
    // An exclusive state copied from src would refer to the layers there, so both flags are
    // cleared and the hidden one is set again if a layer here is exclusive.
    record.flags &= ~(kLayerExclusive | kLayerHiddenByExclusive);
    if (exclusive) {
      record.flags |= kLayerHiddenByExclusive;
    }
    // Layer 0 may be this new, still empty layer: the records give the count.
    status = InsertCells(layerAt + k, 0, static_cast<int64_t>(m_frames.size()), true);
    if (status != kStatusOk) {
      return status;
    }
  }
  m_info.layerCount = static_cast<uint32_t>(LayerCount());

  // Pixels: every cell of src drawn scaled into its destination.
  const int32_t layers = std::min(src.LayerCount(), LayerCount() - layerPosition);
  for (int64_t k = 0; k < srcFrames; ++k) {
    const int64_t frame = framePosition + k;
    for (int32_t l = 0; l < layers; ++l) {
      const int32_t layer = layerPosition + l;
      Status status = kStatusOk;
      // Frames that existed before may share their buffers, as a shallow CopySelectionTo leaves
      // them, so they are detached before being drawn on. Inserted frames have new cells and skip
      // this.
      if (!insertFrames && frame < oldFrames) {
        status = DetachCell(layer, frame, true);
      }
      RefPtr<TiledBitmap> from;
      RefPtr<TiledBitmap> to;
      if (status == kStatusOk) {
        status = m_manager.Lock(from, *src.Cell(k, l));
      }
      if (status == kStatusOk) {
        status = LockCell(to, layer, frame);
      }
      if (status == kStatusOk) {
        BufferManager::CopyPalette(*from, *to);
        status = from->StretchTo(to.Get(), nullptr, nullptr, 1);
      }
      if (status == kStatusOk) {
        status = MarkCellModified(layer, frame);
      }
      if (status == kStatusOk) {
        status = ReportSteps(layers * k + l, layers * srcFrames);
      }
      if (status != kStatusOk) {
        return status;
      }
    }
  }
  return ReportProgress(1);
}
