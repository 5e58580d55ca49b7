// Structural edits of a content's layers. They move cell handles and never
// copy pixels, except the merge, which composites into new blocks.
#include <utility>

#include "imaging/buffers/BufferManager.h"
#include "imaging/document/DocData.h"

// Adds, deletes, reorders, merges and slides layers while m_info.layerCount is kept equal to the
// length of m_layers. A layer's record and its cells travel together in one DocLayer, and a cell's
// handle is released before the layer or slot holding it goes away. A layer inserted beside an
// exclusive one starts hidden; the other edits call ClearExclusiveHidden once their changes are
// made.
Status DocData::InsertLayer(uint32_t mark, int32_t index) {
  if (index < 0 || index > LayerCount()) {
    return kStatusFailed;
  }
  const bool exclusive = HasExclusiveLayer();
  Status status = InsertEmptyLayer(index);
  if (status != kStatusOk) {
    return status;
  }
  m_info.layerCount = static_cast<uint32_t>(LayerCount());
  LayerRecord& record = Layer(index);
  record.Reset();
  NameNewLayer(record);
  if (mark) {
    record.flags |= kLayerMarked;
  }
  if (exclusive) {
    record.flags |= kLayerHiddenByExclusive;
  }
  // The count comes from m_info, since a new layer 0 has no cells yet from which FrameCount could
  // tell it.
  return InsertCells(index, 0, m_info.frameCount, true);
}

void DocData::DeleteLayer(int32_t index) {
  // The cells go first: erasing the layer with its handles still set would lose the references
  // they hold.
  RemoveCells(index, 0, static_cast<int64_t>(m_layers[static_cast<size_t>(index)]->cells.size()));
  m_layers.erase(m_layers.begin() + index);
  ClearExclusiveHidden();
  m_info.layerCount = static_cast<uint32_t>(LayerCount());
}

Status DocData::MoveLayer(int32_t from, int32_t to) {
  if (from < 0 || from >= LayerCount() || to < 0 || to > LayerCount()) {
    return kStatusFailed;
  }
  if (from == to || to == from + 1) {
    return kStatusOk;
  }
  std::unique_ptr<DocLayer> layer = std::move(m_layers[static_cast<size_t>(from)]);
  m_layers.erase(m_layers.begin() + from);
  // The target is a gap, as in MoveFrame: from 1 to 4 lands at index 3, from 3 to 1 at index 1.
  m_layers.insert(m_layers.begin() + (from < to ? to - 1 : to), std::move(layer));
  ClearExclusiveHidden();
  return kStatusOk;
}

// All frames are merged, whichever frames the selection names. The result replaces the cells of
// the lowest selected layer, and the other layers are removed after the last frame is done.
Status DocData::MergeLayers(const FrameLayerSelection& selection) {
  const SortedIndexArray& layers = selection.Layers();
  const int32_t n = layers.Count();
  if (n == 0) {
    return kStatusOk;
  }
  if (!SelectionInRange(selection)) {
    return kStatusFailed;
  }
  const int32_t first = static_cast<int32_t>(layers.At(0));
  const int64_t frames = FrameCount();
  Status reported = ReportProgress(0);
  if (reported != kStatusOk) {
    return reported;
  }
  for (int64_t f = 0; f < frames; ++f) {
    BufferDescriptor descriptor;
    Status status = m_manager.GetDescriptor(*Cell(f, first), &descriptor);
    BufferHandle merged;
    if (status == kStatusOk) {
      status = m_manager.Allocate(&merged, descriptor, 0);
    }
    RefPtr<TiledBitmap> target;
    if (status == kStatusOk) {
      status = m_manager.Lock(target, merged);
    }
    if (status == kStatusOk) {
      status = m_manager.MarkModified(merged);
    }
    if (status != kStatusOk) {
      // No cell holds the merged block yet, so it must be released by hand on failure.
      if (!merged.IsEmpty()) {
        m_manager.Release(merged);
      }
      return status;
    }
    const uint32_t clear[2] = {0, 0};
    target->Fill(clear, 0);
    for (int32_t s = 0; s < n && status == kStatusOk; ++s) {
      const int32_t layer = static_cast<int32_t>(layers.At(s));
      RefPtr<TiledBitmap> source;
      status = LockCell(source, layer, f);
      if (status == kStatusOk) {
        status = source->CompositeOnto(target.Get(), nullptr, Layer(layer).blend);
      }
      if (status == kStatusOk) {
        status = ReportSteps(f * n + s, n * frames);
      }
    }
    if (status != kStatusOk) {
      m_manager.Release(merged);
      return status;
    }
    m_manager.Release(*Cell(f, first));
    SetCell(merged, f, first);
  }
  // Going from the highest index down keeps the remaining ones valid: merging 1, 3 and 4 erases 4,
  // then 3, and keeps 1.
  for (int32_t s = n - 1; s >= 1; --s) {
    const int32_t layer = static_cast<int32_t>(layers.At(s));
    RemoveCells(layer, 0, static_cast<int64_t>(m_layers[static_cast<size_t>(layer)]->cells.size()));
    m_layers.erase(m_layers.begin() + layer);
  }
  m_info.layerCount = static_cast<uint32_t>(LayerCount());
  // Compositing has already applied this layer's opacity to the pixels; leaving it set would apply
  // it twice.
  Layer(first).blend.opacity16 = 0xFFFF;
  Layer(first).blend.opacity8 = 0xFF;
  reported = ReportProgress(1);
  ClearExclusiveHidden();
  return reported;
}

Status DocData::SlideLayers(const FrameLayerSelection& selection, int32_t offset) {
  const SortedIndexArray& frames = selection.Frames();
  const SortedIndexArray& layers = selection.Layers();
  const int32_t n = frames.Count();
  if (offset == 0 || n == 0) {
    return kStatusOk;
  }
  if (!SelectionInRange(selection)) {
    return kStatusFailed;
  }
  const int32_t distance = offset > 0 ? offset : -offset;
  const int32_t step = offset > 0 ? -1 : 1;
  // The walk starts at the end the cells move towards, so a source is taken before its own slot is
  // refilled. Frames 2, 5 and 7 with offset 1: 7 takes the cell of 5, 5 that of 2, and 2 gets a
  // new one.
  for (int32_t p = offset > 0 ? n - 1 : 0; p >= 0 && p < n; p += step) {
    const int64_t destination = frames.At(p);
    const int32_t from = offset > 0 ? p - distance : p + distance;
    for (int32_t s = 0; s < layers.Count(); ++s) {
      const int32_t layer = static_cast<int32_t>(layers.At(s));
      BufferHandle& cell = *Cell(destination, layer);
      if (!cell.IsEmpty()) {
        m_manager.Release(cell);
        cell = BufferHandle();
      }
      if (from >= 0 && from < n) {
        BufferHandle& source = *Cell(frames.At(from), layer);
        cell = source;
        // Ownership moves with the handle, so the source is emptied and not released when its turn
        // comes.
        source = BufferHandle();
      } else {
        const Status status = AllocateCell(&cell, layer, nullptr);
        if (status != kStatusOk) {
          return status;
        }
      }
    }
    const Status reported = ReportSteps(p, n);
    if (reported != kStatusOk) {
      return reported;
    }
  }
  const Status reported = ReportProgress(1);
  ClearExclusiveHidden();
  return reported;
}
