/*
 * Builds, copies and edits a grid of pixel cells, held as layers that each own one handle per
 * frame. The pixels belong to the buffer manager: a non-empty handle stands for one reference,
 * taken by allocating, copying or AddRef and given back through Release. Create and CopyTo first
 * clear the target, then set the image header, because the cell descriptors are derived from it,
 * and only then add layers and cells. Callers must pass valid layer and frame numbers wherever a
 * method returns no invalid-argument status.
 */
#include "imaging/document/DocData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "imaging/buffers/BufferManager.h"

namespace {

constexpr char kBackgroundLayerName[] = "Background";
constexpr char kLayerName[] = "Layer";

}  // namespace

uint32_t ImageRowBytes(uint32_t format, uint32_t width) {
  // The product is formed in 64 bits so a large width cannot overflow it. At 24 bits and width 5,
  // 120 bits make 15 bytes, padded to 16.
  const uint64_t bits = uint64_t(TiledBitmap::BitsPerPixel(static_cast<int32_t>(format))) * width;
  return static_cast<uint32_t>(((bits + 7) / 8 + 3) & ~uint64_t{3});
}

DocData::DocData(BufferManager& manager) : m_manager(manager), m_selection(manager) {
  m_background = ColorValue::From32(0xFF000000u, ColorType::Rgba8);
}

DocData::~DocData() {
  // Cells are released through the manager, which must therefore outlive the content.
  Clear();
}

void DocData::Clear() {
  m_selection.Clear();
  m_stored.clear();
  m_horizontalGuides.clear();
  m_verticalGuides.clear();
  for (size_t l = m_layers.size(); l-- > 0;) {
    for (BufferHandle& cell : m_layers[l]->cells) {
      if (!cell.IsEmpty()) {
        // Gives up this content's reference only; a cell shared by a shallow CopyTo stays valid
        // for the other content.
        m_manager.Release(cell);
      }
    }
  }
  m_layers.clear();
  m_frames.clear();
  // Only the counts are reset; size, format, background and the layer name counter survive a
  // Clear.
  m_info.layerCount = 0;
  m_info.frameCount = 0;
}

void DocData::SetPixelFormat(uint32_t format, uint32_t paletteEntries) {
  m_info.pixelFormat = format;
  // Uses the width already in m_info, so the width must be set before the format.
  m_info.stride = ImageRowBytes(format, m_info.width);
  m_info.paletteEntries = paletteEntries;
}

void DocData::MakeDescriptors(BufferDescriptor* a, BufferDescriptor* b) const {
  BufferDescriptor d;
  d.format = m_info.pixelFormat;
  d.width = m_info.width;
  d.height = m_info.height;
  d.xDpi = m_info.xDpi;
  d.yDpi = m_info.yDpi;
  d.ClearColor();
  *b = d;
  // b has already been copied out, so the background colour reaches a alone.
  d.background = m_background;
  *a = d;
}

void DocData::NameNewLayer(LayerRecord& record) {
  char name[LayerRecord::kNameSize + 16];
  // The counter is used before it is raised: a fresh content created with three layers gets
  // Background, Layer0 and Layer1.
  std::snprintf(name, sizeof(name), "%s%u", kLayerName, m_newLayerCounter++);
  record.SetName(name);
}

// The new layer has no cells yet; the caller must add one per frame. index may equal the layer
// count, which appends.
Status DocData::InsertEmptyLayer(int32_t index) {
  auto layer = std::unique_ptr<DocLayer>(new (std::nothrow) DocLayer());
  if (!layer) {
    return kStatusOutOfMemory;
  }
  m_layers.insert(m_layers.begin() + index, std::move(layer));
  return kStatusOk;
}

Status DocData::Create(const ImageInfo& info) {
  // info must not refer to this content's own Info(), because Clear zeroes those counts before
  // they are read.
  Clear();
  m_info = info;
  m_loadedInfo = info;
  BufferDescriptor a;
  BufferDescriptor b;
  // Reads m_info, so it has to follow the assignment above.
  MakeDescriptors(&a, &b);
  m_selection.SetBufferDescriptor(b);
  m_frames.assign(info.frameCount, FrameRecord());
  for (FrameRecord& frame : m_frames) {
    frame.delay = TimeSpan(info.defaultFrameDelayNs);
  }
  for (uint32_t i = 0; i < info.layerCount; ++i) {
    Status status = InsertEmptyLayer(static_cast<int32_t>(i));
    if (status != kStatusOk) {
      return status;
    }
    LayerRecord& record = m_layers[i]->record;
    record.Reset();
    if (i == 0) {
      record.SetName(kBackgroundLayerName);
    } else {
      NameNewLayer(record);
    }
    status = InsertCells(static_cast<int32_t>(i), 0, info.frameCount, true);
    if (status != kStatusOk) {
      // Layers built so far stay in place on failure; the next Clear or the destructor releases
      // their cells.
      return status;
    }
  }
  m_info.layerCount = info.layerCount;
  m_info.frameCount = info.frameCount;
  return kStatusOk;
}

int32_t DocData::ShownLayerCount() const {
  int32_t shown = 0;
  for (const auto& layer : m_layers) {
    shown += layer->record.IsShown() ? 1 : 0;
  }
  return shown;
}

void DocData::SetFrameName(int64_t frame, const char* text) {
  char* name = m_frames[static_cast<size_t>(frame)].name;
  std::strncpy(name, text, FrameRecord::kNameSize - 1);
  // strncpy writes no terminator when the text fills the whole count; longer names are cut to
  // kNameSize - 1 bytes.
  name[FrameRecord::kNameSize - 1] = '\0';
}

void DocData::SetFrameDelay(int64_t frame, const TimeSpan& delay) {
  m_frames[static_cast<size_t>(frame)].delay = delay;
  // The first frame's delay also serves as the default delay in the image header.
  if (frame == 0) {
    m_info.defaultFrameDelayNs = delay.nanoseconds;
  }
}

Status DocData::AllocateCell(BufferHandle* cell, int32_t layer, const BufferDescriptor* descriptor) {
  BufferDescriptor a;
  BufferDescriptor b;
  if (!descriptor) {
    MakeDescriptors(&a, &b);
    // Without a descriptor the layer number decides: layer 0 starts with the background colour,
    // the others transparent.
    descriptor = layer == 0 ? &a : &b;
  }
  return m_manager.Allocate(cell, *descriptor, 0);
}

// Touches one layer and not m_frames. FrameCount reads layer 0 alone, so callers must make the
// same change to every layer to keep the grid rectangular.
Status DocData::InsertCells(int32_t layer, int64_t at, int64_t n, bool allocate) {
  std::vector<BufferHandle>& cells = m_layers[static_cast<size_t>(layer)]->cells;
  // at may equal the cell count, which appends.
  if (at < 0 || n < 0 || static_cast<size_t>(at) > cells.size()) {
    return kStatusInvalidArgument;
  }
  cells.insert(cells.begin() + at, static_cast<size_t>(n), BufferHandle());
  if (!allocate) {
    return kStatusOk;
  }
  for (int64_t i = at; i < at + n; ++i) {
    const Status status = AllocateCell(&cells[static_cast<size_t>(i)], layer, nullptr);
    if (status != kStatusOk) {
      // The inserted handles remain after a failed allocation, those not reached still empty;
      // RemoveCells skips empty ones when undoing this.
      return status;
    }
  }
  return kStatusOk;
}

Status DocData::RemoveCells(int32_t layer, int64_t at, int64_t n) {
  std::vector<BufferHandle>& cells = m_layers[static_cast<size_t>(layer)]->cells;
  if (n == 0) {
    return kStatusOk;
  }
  if (at < 0 || n < 0 || static_cast<size_t>(at + n) > cells.size()) {
    return kStatusInvalidArgument;
  }
  // References go back before the handles are erased, since afterwards nothing would name those
  // blocks.
  for (int64_t i = at; i < at + n; ++i) {
    BufferHandle& cell = cells[static_cast<size_t>(i)];
    if (!cell.IsEmpty()) {
      m_manager.Release(cell);
    }
  }
  cells.erase(cells.begin() + at, cells.begin() + at + n);
  return kStatusOk;
}

Status DocData::LockCell(RefPtr<TiledBitmap>& holder, int32_t layer, int64_t frame) {
  return m_manager.Lock(holder, *Cell(frame, layer));
}

Status DocData::MarkCellModified(int32_t layer, int64_t frame) {
  return m_manager.MarkModified(*Cell(frame, layer));
}

Status DocData::DetachCell(int32_t layer, int64_t frame, bool copyPixels) {
  BufferHandle& cell = *Cell(frame, layer);
  BufferHandle copy;
  // The copy is made before the old block is released, so a failure leaves the cell as it was.
  // Other contents sharing the old block keep it.
  const Status status = m_manager.CopyBlock(cell, &copy, copyPixels);
  if (status != kStatusOk) {
    return status;
  }
  m_manager.Release(cell);
  cell = copy;
  return kStatusOk;
}

Status DocData::CopyTo(DocData& dst, bool deep) const {
  // dst must be a different object, as it is emptied before anything is read from this one.
  dst.Clear();
  Status base = CopyBaseTo(dst);
  if (base != kStatusOk) {
    return base;
  }
  dst.m_sourceId = m_sourceId;
  // Header and background come before the cells, because a deep copy allocates from dst's own
  // descriptors.
  dst.m_info = m_info;
  dst.m_loadedInfo = m_loadedInfo;
  dst.m_newLayerCounter = m_newLayerCounter;
  dst.m_background = m_background;
  dst.m_horizontalGuides = m_horizontalGuides;
  dst.m_verticalGuides = m_verticalGuides;
  BufferDescriptor a;
  BufferDescriptor b;
  MakeDescriptors(&a, &b);
  dst.m_selection.SetBufferDescriptor(b);
  dst.m_frames = m_frames;
  for (size_t l = 0; l < m_layers.size(); ++l) {
    Status status = dst.InsertEmptyLayer(static_cast<int32_t>(l));
    if (status != kStatusOk) {
      return status;
    }
    DocLayer& target = *dst.m_layers[l];
    const DocLayer& source = *m_layers[l];
    target.record = source.record;
    target.cells.assign(source.cells.size(), BufferHandle());
    for (size_t f = 0; f < source.cells.size(); ++f) {
      // An empty cell stays empty at the same position in the copy.
      if (source.cells[f].IsEmpty()) {
        continue;
      }
      if (deep) {
        status = dst.AllocateCell(&target.cells[f], static_cast<int32_t>(l), nullptr);
        if (status == kStatusOk) {
          status = m_manager.CopyPixels(source.cells[f], target.cells[f]);
        }
      } else {
        // The reference is taken before the handle is stored, so a failure never leaves dst
        // holding a handle it would release without owning.
        status = m_manager.AddRef(source.cells[f]);
        if (status == kStatusOk) {
          target.cells[f] = source.cells[f];
        }
      }
      if (status != kStatusOk) {
        return status;
      }
    }
  }
  Status status = dst.m_selection.Assign(m_selection);
  for (size_t i = 0; status == kStatusOk && i < m_stored.size(); ++i) {
    status = dst.AddStoredSelection(*m_stored[i], static_cast<int32_t>(i));
  }
  return status;
}

Status DocData::AddStoredSelection(const BitmapSurface& surface, int32_t index) {
  RefPtr<BitmapSurface> copy(new (std::nothrow) BitmapSurface(m_manager));
  if (!copy) {
    return kStatusOutOfMemory;
  }
  const Status status = copy->Assign(surface);
  if (status != kStatusOk) {
    return status;
  }
  // An index equal to the count appends. On a bad index the finished copy is dropped by its
  // RefPtr.
  if (index < 0 || static_cast<size_t>(index) > m_stored.size()) {
    return kStatusInvalidArgument;
  }
  m_stored.insert(m_stored.begin() + index, copy);
  return kStatusOk;
}

bool DocData::HasExclusiveLayer() const {
  // Layer 0 is enough to look at, because SetExclusive gives every layer one of the two flags.
  return !m_layers.empty() && (m_layers[0]->record.flags & (kLayerExclusive | kLayerHiddenByExclusive));
}

Status DocData::SetExclusive(int32_t layer, bool on) {
  if (layer < 0 || layer >= LayerCount()) {
    return kStatusInvalidArgument;
  }
  for (int32_t i = 0; i < LayerCount(); ++i) {
    uint32_t& flags = m_layers[static_cast<size_t>(i)]->record.flags;
    // Both flags are cleared first, so a former exclusive layer cannot keep its mark. With three
    // layers, SetExclusive(1, true) marks layer 1 exclusive and hides 0 and 2; with on false the
    // layer only has to be in range.
    flags &= ~(kLayerExclusive | kLayerHiddenByExclusive);
    if (on) {
      flags |= i == layer ? kLayerExclusive : kLayerHiddenByExclusive;
    }
  }
  return kStatusOk;
}

void DocData::AddGuide(bool horizontal, int32_t position) {
  std::vector<GuideEntry>& guides = horizontal ? m_horizontalGuides : m_verticalGuides;
  // Finds the first guide not below the position: with 10 and 30 listed, 20 goes in before 30, and
  // a second 30 is ignored.
  auto at = std::lower_bound(guides.begin(), guides.end(), position,
                             [](const GuideEntry& entry, int32_t p) { return entry.position < p; });
  if (at != guides.end() && at->position == position) return;
  guides.insert(at, GuideEntry{position, 0});
}

// Hidden marks are lifted only once no layer is exclusive; while one remains, nothing changes.
void DocData::ClearExclusiveHidden() {
  for (const auto& layer : m_layers) {
    if (layer->record.flags & kLayerExclusive) {
      return;
    }
  }
  for (const auto& layer : m_layers) {
    layer->record.flags &= ~kLayerHiddenByExclusive;
  }
}
