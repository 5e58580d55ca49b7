// One state of a document's content: layers by frames of pixel cells, the
// frame records, the background colour, the selection and the stored
// selections. Copies share their cells; a cell is made private
// (DetachCell) before it is written, so no content changes under another.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/base/RefPtr.h"
#include "framework/core/base/TimeSpan.h"
#include "imaging/document/BitmapSurface.h"
#include "imaging/buffers/BufferDescriptor.h"
#include "imaging/buffers/BufferHandle.h"
#include "imaging/pixels/ColorValue.h"
#include "imaging/document/DocDataBase.h"
#include "imaging/document/DocLayer.h"
#include "imaging/document/FrameLayerSelection.h"
#include "imaging/document/FrameRecord.h"
#include "imaging/document/GuideEntry.h"
#include "imaging/base/ProgressReporter.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/TiledBitmap.h"
#include "pluginhost/contract/DocumentInfo.h"
#include "pluginhost/contract/DocumentRequests.h"
#include "pluginhost/contract/IDocumentSource.h"
#include "pluginhost/contract/IFileFilter.h"

class BufferManager;

// Bytes in one row of an image of the format, padded to 4.
uint32_t ImageRowBytes(uint32_t format, uint32_t width);

class DocData : public DocDataBase, public IDocumentSource {
 public:
  explicit DocData(BufferManager& manager);
  ~DocData() override;

  void Clear() override;
  Status Create(const ImageInfo& info);
  // Builds the content from an opened import reader. Mode 2 reads every cell
  // on demand; 0 and 1 do so only for animations. A reader that describes an
  // image no document can hold is refused before anything is built.
  Status LoadFromReader(IImportReader* reader, int32_t mode);
  void SetLayerFromInfo(int32_t layer, const LayerInfo& info);
  // The writer, opened on its file by the caller, writes this content.
  Status SaveToWriter(IExportWriter* writer);
  // The image an export writer reads: one layer, or all shown layers
  // composited, flattened by the background mode.
  Status ComposeForExport(RefPtr<TiledBitmap>& holder, uint32_t frame, uint32_t layer, uint32_t mode);

  // Up to n colours of the composed frames first..last, adaptively chosen.
  Status AdaptivePalette(const PaletteRequest& request, uint32_t n, std::vector<uint32_t>& colors);

  // The document as the read-only source of an export writer.
  HRESULT Progress(float fraction) override;
  HRESULT GetSourceStreams(uint32_t which, uint32_t kind, void* record, uint32_t recordSize) override;
  HRESULT GetImageInfo(ImageInfo* info) override;
  HRESULT GetFrameInfo(uint32_t index, FrameInfo* info) override;
  HRESULT GetLayerInfo(uint32_t index, LayerInfo* info) override;
  HRESULT ReadPixels(PixelRequest* request, PaletteBuffer* palette) override;
  HRESULT GetPalette(PaletteBuffer* palette, PaletteRequest* request) override;
  HRESULT GetOption(uint32_t* option) override;

  // With deep off every cell is shared with this content.
  Status CopyTo(DocData& dst, bool deep) const;

  int32_t LayerCount() const { return static_cast<int32_t>(m_layers.size()); }
  int64_t FrameCount() const { return m_layers.empty() ? 0 : static_cast<int64_t>(m_layers[0]->cells.size()); }
  LayerRecord& Layer(int32_t i) { return m_layers[static_cast<size_t>(i)]->record; }
  const LayerRecord& Layer(int32_t i) const { return m_layers[static_cast<size_t>(i)]->record; }
  BufferHandle* Cell(int64_t frame, int32_t layer) {
    return &m_layers[static_cast<size_t>(layer)]->cells[static_cast<size_t>(frame)];
  }
  const BufferHandle* Cell(int64_t frame, int32_t layer) const {
    return &m_layers[static_cast<size_t>(layer)]->cells[static_cast<size_t>(frame)];
  }
  void SetCell(const BufferHandle& handle, int64_t frame, int32_t layer) { *Cell(frame, layer) = handle; }
  int32_t ShownLayerCount() const;
  const FrameRecord& Frame(int64_t frame) const { return m_frames[static_cast<size_t>(frame)]; }
  const char* GetFrameName(int64_t frame) const { return Frame(frame).name; }
  void SetFrameName(int64_t frame, const char* text);
  void SetFrameDelay(int64_t frame, const TimeSpan& delay);

  const ImageInfo& Info() const { return m_info; }
  // The header of a content whose cells were converted to another format;
  // the row size follows from the format and the width.
  void SetPixelFormat(uint32_t format, uint32_t paletteEntries);
  void SetResolution(uint32_t xDpi, uint32_t yDpi) {
    m_info.xDpi = xDpi;
    m_info.yDpi = yDpi;
  }
  // The image information's flag word (kImageIsAnimation and the others).
  void SetImageFlags(uint32_t flags) { m_info.flags = flags; }
  const ImageInfo& LoadedInfo() const { return m_loadedInfo; }
  const ColorValue& Background() const { return m_background; }
  void SetBackground(const ColorValue& color) { m_background = color; }
  uint32_t NewLayerCounter() const { return m_newLayerCounter; }
  uint32_t SourceId() const { return m_sourceId; }
  const std::vector<GuideEntry>& HorizontalGuides() const { return m_horizontalGuides; }
  const std::vector<GuideEntry>& VerticalGuides() const { return m_verticalGuides; }
  // Keeps the list ascending; a position already listed is not added twice.
  void AddGuide(bool horizontal, int32_t position);
  BitmapSurface& Selection() { return m_selection; }
  int32_t StoredSelectionCount() const { return static_cast<int32_t>(m_stored.size()); }
  BitmapSurface& StoredSelection(int32_t i) { return *m_stored[static_cast<size_t>(i)]; }
  Status AddStoredSelection(const BitmapSurface& surface, int32_t index);
  BufferManager& Manager() const { return m_manager; }
  // The document's progress owner, set while an operation works on this
  // content; null for a content that belongs to no document. Not copied.
  ProgressReporter* ProgressOwner() const { return m_progressOwner; }
  void SetProgressOwner(ProgressReporter* owner) { m_progressOwner = owner; }
  // 0 without an owner; kStatusCancelled once its task was cancelled.
  Status ReportProgress(float fraction) const;

  // A: layer 0's cells, filled with the background colour; B: every other
  // layer and the selection, transparent.
  void MakeDescriptors(BufferDescriptor* a, BufferDescriptor* b) const;

  Status AllocateCell(BufferHandle* cell, int32_t layer, const BufferDescriptor* descriptor);
  Status InsertCells(int32_t layer, int64_t at, int64_t n, bool allocate);
  Status RemoveCells(int32_t layer, int64_t at, int64_t n);
  Status LockCell(RefPtr<TiledBitmap>& holder, int32_t layer, int64_t frame);
  Status MarkCellModified(int32_t layer, int64_t frame);
  // The copy-before-write step: the cell gets a block of its own.
  Status DetachCell(int32_t layer, int64_t frame, bool copyPixels);

  Status SetExclusive(int32_t layer, bool on);
  void ClearExclusiveHidden();

  // Structural edits of layers and frames; positions are insert positions.
  Status InsertLayer(uint32_t mark, int32_t index);
  void DeleteLayer(int32_t index);
  Status MoveLayer(int32_t from, int32_t to);
  Status MergeLayers(const FrameLayerSelection& selection);
  Status InsertFrames(int64_t at, int64_t n, const TimeSpan& delay, int64_t sourceFrame);
  Status DeleteFrames(int64_t at, int64_t n);
  Status MoveFrame(int64_t from, int64_t to);
  Status ReverseFrames(const FrameLayerSelection& selection);
  Status SlideLayers(const FrameLayerSelection& selection, int32_t offset);
  Status CopySelectionTo(DocData& dst, const FrameLayerSelection& selection, bool deep) const;
  // The frames and layers of src inserted (or written over) at the
  // positions, each cell drawn scaled to this content's size.
  Status InsertFramesFrom(int64_t framePosition, int32_t layerPosition, const DocData& src, bool insertFrames,
                          bool insertLayers);
  Status ResizeCanvas(int32_t width, int32_t height, const RECT* rect, int32_t quality);
  Status ResizeCanvasAt(int32_t width, int32_t height, int32_t x, int32_t y);
  // Undo and redo of a drawing: the tiles present in both of every pair of
  // cells that refer to different blocks change places.
  Status ExchangeTiles(DocData& other);
  // Every selected frame and layer exists; operations check theirs before they run.
  bool SelectionInRange(const FrameLayerSelection& selection) const;

 private:
  Status InsertEmptyLayer(int32_t index);
  // A new layer's record: visible Normal at full opacity, named from the counter.
  void NameNewLayer(LayerRecord& record);
  bool HasExclusiveLayer() const;
  // ReportProgress of `done` steps out of `total`.
  Status ReportSteps(int64_t done, int64_t total) const;

  BufferManager& m_manager;
  BitmapSurface m_selection;
  std::vector<RefPtr<BitmapSurface>> m_stored;
  std::vector<GuideEntry> m_horizontalGuides;
  std::vector<GuideEntry> m_verticalGuides;
  ImageInfo m_info{};
  ImageInfo m_loadedInfo{};
  uint32_t m_newLayerCounter = 0;
  ColorValue m_background;
  std::vector<std::unique_ptr<DocLayer>> m_layers;
  std::vector<FrameRecord> m_frames;
  uint32_t m_sourceId = 0;
  ProgressReporter* m_progressOwner = nullptr;
};
