// The surface tools, brushes, colour filters and selection modifiers draw
// through: bound to one cell of one document's content and a tool set, it
// reads pixels as they were before the edit, composites blocks and pixels by
// merge code through the selection and the channel edit flags, fills and
// strokes paths with the chosen filters and brush, and finishes a tool's
// shape as a draw operation. Used by one thread at a time: the canvas's on
// the user-interface thread, an operation's on its worker thread.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/base/RefPtr.h"
#include "imaging/base/Status.h"
#include "imaging/buffers/BufferHandle.h"
#include "imaging/document/DocData.h"
#include "imaging/document/OutlinePath.h"
#include "imaging/tiles/TiledBitmap.h"
#include "pluginhost/contract/IDrawSurface.h"
#include "pluginhost/host/HostServicesBase.h"
#include "pluginhost/surface/DrawSurfaceHost.h"
#include "pluginhost/surface/DrawSurfaceSlots.h"
#include "pluginhost/tools/ToolSet.h"

class PluginCatalog;

class DrawSurface : public IDrawSurface, public virtual HostServicesBase {
 public:
  enum EditMode : uint32_t {
    // The cell receives a new buffer; the old one is the backup.
    kEditNewCell = 0,
    // The cell keeps its buffer; the backup collects the tiles before their first change.
    kEditKeepCell = 1,
  };

  DrawSurface() = default;
  ~DrawSurface() override;
  DrawSurface(const DrawSurface&) = delete;
  DrawSurface& operator=(const DrawSurface&) = delete;

  // Binding (host side only). The content must outlive the binding; a
  // preview binds its scaled copy with the preview's scale, which the
  // coverage blocks handed to the filters carry.
  void SetHost(DrawSurfaceHost* host) { host_ = host; }
  void SetCatalog(PluginCatalog* catalog) { catalog_ = catalog; }
  void Bind(DocData* content, double previewScale = 1.0);
  void SetCell(int32_t layer, int32_t frame);
  void SetToolIndex(int32_t index) { toolIndex_ = index; }
  void SetToolSet(const RefPtr<ToolSet>& tools) { tools_ = tools; }
  const RefPtr<ToolSet>& Tools() const { return tools_; }
  void SetSelectionMode(bool on) { selectionMode_ = on ? 1 : 0; }
  void BindProgress(DrawProgress* progress) { progress_ = progress; }
  // The canvas's tools, and the draw operation that replays them, count rows
  // from the bottom; others hand the surface the cell's own rows.
  void SetRowsFromBottom(bool on) { rowsFromBottom_ = on; }

  Status BeginEdit(BOOL copy, uint32_t mode);
  // E_FAIL when the tiles of the rectangle cannot all be copied.
  HRESULT PrepareRect(const RECT* rect);
  void FreeBackup();
  // Undoes the drawing since BeginEdit tile for tile, tiles that were absent included.
  Status RestoreBackup();
  // The cell's buffer and the backup's change places in the document.
  Status SwapBackup();
  bool InEdit() const { return !backupHandle_.IsEmpty(); }
  // The first write or lock that could not be made since BeginEdit (the
  // plug-in was told success); 0 when every write was made.
  Status WriteStatus() const { return writeStatus_; }

  // The plug-ins and colours the surface's users draw with: cleared, and released.
  void InitPluginSlots() { slots_.Clear(); }
  void ReleasePluginSlots() { slots_.Release(); }
  DrawSurfaceSlots& Slots() { return slots_; }
  // What the surface's drawing has touched since it was last emptied.
  const RECT& DirtyRect() const { return dirty_; }
  void ClearDirtyRect() { dirty_ = {0, 0, 0, 0}; }
  // A path and a value the surface's users keep with it (the canvas's stroke).
  OutlinePath& UserPath() { return userPath_; }
  uint32_t& UserValue() { return userValue_; }

  void SetProgressTotal(uint32_t steps);
  // 0, or 0x40002 when the report was refused (the user cancelled).
  Status ProgressStep(uint32_t step);
  uint32_t ProgressSteps() const { return progressSteps_; }
  uint32_t ProgressStepNow() const { return progressStep_; }

  HRESULT GetSelection(ISelection** selection) override;
  HRESULT BlendPixel(const POINT* point, const uint8_t* color, uint32_t mergeCode) override;
  HRESULT BlendPixel64(const POINT* point, const uint16_t* color, uint32_t mergeCode) override;
  HRESULT CommitBlock(FilterBlock* block, uint32_t mergeCode) override;
  HRESULT StrokePath(PathHandle* path, uint32_t flags, RECT* dirty) override;
  HRESULT CommitToolDrawing(const RECT* area) override;
  HRESULT GetPixel(const POINT* point, uint16_t color[4]) override;
  HRESULT ReadBlock(FilterBlock* block) override;
  HRESULT OutlineArea(FilterBlock* coverage) override;
  HRESULT FillArea(FilterBlock* coverage) override;
  HRESULT GetOutlineColor(uint32_t* color) override;
  HRESULT GetOutlineColor64(uint16_t color[4]) override;
  HRESULT GetFillColor(uint32_t* color) override;
  HRESULT GetFillColor64(uint16_t color[4]) override;
  HRESULT GetBackgroundColor(uint32_t* color) override;
  HRESULT GetBackgroundColor64(uint16_t color[4]) override;
  HRESULT SetOutlineColor(const uint32_t* color) override;
  HRESULT SetOutlineColor64(const uint16_t color[4]) override;
  HRESULT SetFillColor(const uint32_t* color) override;
  HRESULT SetFillColor64(const uint16_t color[4]) override;
  HRESULT SetBackgroundColor(const uint32_t* color) override;
  HRESULT SetBackgroundColor64(const uint16_t color[4]) override;
  HRESULT GetCanvasInfo(uint32_t info[3]) override;
  HRESULT EyedropperAction(const uint16_t color[4], uint32_t button, uint32_t keys) override;
  HRESULT ZoomAction(const POINT* point, uint32_t button, uint32_t keys) override;
  HRESULT Progress(float fraction) override;
  HRESULT EnableProgress(BOOL on) override;
  HRESULT IsProgressEnabled(BOOL* on) override;

 private:
  // The bound cell, locked; null when unbound or the lock fails.
  TiledBitmap* Cell();
  BufferManager& Manager() const { return content_->Manager(); }
  // Gives the cell (mode 0) or the backup (mode 1) the unchanged tiles of
  // the area; false, with the failure kept, when one cannot be copied.
  bool PrepareTiles(const RECT& area);
  // What reads see: the backup while one is held, else the cell.
  const TiledBitmap* ReadSource();
  void KeepFailure(Status status);
  // The height the users' rows are turned by; 0 when they are the cell's.
  int32_t TurnHeight() const;
  // The selection mask where the selection now lies, in cell coordinates.
  TiledBitmap* PlacedMask();
  // A coverage block into the selection, the eraser or the role's filter.
  HRESULT HandCoverage(FilterBlock* coverage, uint32_t role);
  HRESULT FillPath(const OutlinePath& path);
  HRESULT ColorOut(const ColorValue& color, uint32_t* out32, uint16_t* out64);
  HRESULT SetColor(uint32_t which, const ColorValue& color);
  bool BuildUndoName(const ToolSet& tools, String& name, bool& multiple);

  DrawSurfaceHost* host_ = nullptr;
  PluginCatalog* catalog_ = nullptr;
  DocData* content_ = nullptr;
  double scale_ = 1.0;
  int32_t toolIndex_ = -1;
  BufferHandle backupHandle_;
  RefPtr<TiledBitmap> backup_;
  RefPtr<TiledBitmap> cell_;
  uint32_t mode_ = kEditNewCell;
  int32_t layer_ = 0;
  int32_t frame_ = 0;
  RECT dirty_ = {0, 0, 0, 0};
  OutlinePath userPath_;
  uint32_t userValue_ = 0;
  DrawSurfaceSlots slots_;
  RefPtr<ToolSet> tools_;
  uint32_t selectionMode_ = 0;
  bool rowsFromBottom_ = false;
  DrawProgress* progress_ = nullptr;
  uint32_t progressStep_ = 0;
  uint32_t progressSteps_ = 1;
  Status writeStatus_ = kStatusOk;
  // Mode 1: tiles the cell did not hold before the edit, made absent again on restore.
  std::vector<bool> absentBefore_;
  // The mask moved to the selection's offset, made once an edit.
  RefPtr<TiledBitmap> placedMask_;
  POINT placedOffset_ = {0, 0};
};
