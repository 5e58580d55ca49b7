// The stroke steps the command processor runs for records 224, 223 and 225:
// each calls the current tool with the canvas's surface and view.
#include <algorithm>

#include "app/preferences/FrameSettings.h"
#include "framework/core/mdi/MDIChildWin.h"
#include "pluginhost/tools/ToolSetHost.h"
#include "views/canvas/DrBmpWin.h"
#include "views/canvas/ToolTracker.h"
#include "views/frame/MainViewFrame.h"

namespace {

constexpr uint32_t kSelectCategory = 0x200;

// The pointer is borrowed from the host's current choice and is null without a main frame, so
// callers test it and use it within the one step.
ITool* CurrentTool() {
  ViewFrame* frame = MainViewFrame();
  return frame ? frame->GetToolSetHost().CurrentChoice().toolInstance.get() : nullptr;
}

// Reversed edges count as empty too: left 5 and right 5, or left 5 and right 3, both give true.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Holds a document's own lock for a scope; nothing without a document.
class HeldLock {
 public:
  // No reference is taken, so the document must outlive the scope.
  explicit HeldLock(Doc* document) : m_document(document) {
    if (m_document) m_document->Lock();
  }
  ~HeldLock() {
    if (m_document) m_document->Unlock();
  }
  // A copy would unlock the same document a second time.
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  Doc* m_document;
};

// Null at the first missing link, be it frame, child window or document; HeldLock accepts that and
// then does nothing.
Doc* ActiveDocument() {
  ViewFrame* frame = MainViewFrame();
  MDIChildWin* active = frame ? frame->GetActiveChild() : nullptr;
  return active ? active->GetDoc() : nullptr;
}

}  // namespace

POINT ToolTracker::SnapStrokePoint(int32_t x, int32_t y) const {
  const ImageView& view = m_canvas.View();
  POINT point{x, y};
  view.grid.SnapRowsFromBottom(&point, view.imageHeight);
  return point;
}

// Adds to the caller's flags what holds for the whole stroke. The combine mode comes from the
// surface's captured tool set, so the selection bits are left out while the surface has none.
uint32_t ToolTracker::StrokeFlags(uint32_t flags) const {
  DrawSurface& surface = m_canvas.Surface();
  if (const RefPtr<ToolSet>& tools = surface.Tools()) {
    if (tools->selectionCombineMode == kCombineAdd) flags |= kAddToSelection;
    if (tools->selectionCombineMode == kCombineSubtract) flags |= kSubtractFromSelection;
  }
  // A double click's button stands in for the stroke's own button; the two are not combined.
  flags |= m_doubleClickButton != 0 ? m_doubleClickButton : m_strokeButton;
  if (Preferences().View_EraserMode) flags |= kEraserStroke;
  return flags;
}

// Covers what was marked since the last ClearDirtyRect, which is why each stroke step clears the
// rectangle just before it calls the tool.
void ToolTracker::InvalidateDirty() {
  const RECT dirty = m_canvas.Surface().DirtyRect();
  if (!IsEmpty(dirty)) m_canvas.CanvasViewTable()->InvalidateImage(&dirty);
}

// Settles an existing selection before the tool draws. False means that a step failed and the
// stroke must be backed out; no document or no selection counts as success.
bool ToolTracker::PrepareSelection() {
  DocData* data = m_canvas.View().Data();
  if (!data) return true;
  BitmapSurface& selection = data->Selection();
  if (!selection.HasSelection()) return true;
  // Read once before the commit below, so the later tests still know that the selection was
  // floating and skip flattening its transform.
  const bool floating = selection.IsFloating() != 0;
  if (floating) {
    const int32_t layer = static_cast<int32_t>(m_canvas.View().CurrentLayer());
    const int64_t frame = m_canvas.View().CurrentFrame();
    RefPtr<TiledBitmap> cell;
    // Detaching comes before locking, and a failure of either returns before the selection is
    // invalidated or committed.
    if (data->DetachCell(layer, frame, true) != kStatusOk || data->LockCell(cell, layer, frame) != kStatusOk) {
      return false;
    }
    m_canvas.InvalidateSelection();
    if (selection.CommitImage(*cell) != kStatusOk) return false;
  }
  const RefPtr<ToolSet>& tools = m_canvas.Surface().Tools();
  const bool selecting = tools && tools->toolMode == kSelectCategory;
  if (selecting || Preferences().View_AutoSelectLastDrawn) {
    const uint32_t mode = tools ? tools->selectionCombineMode : kCombineReplace;
    // Adding or subtracting needs the old selection to combine with, so it stays and has its
    // transform flattened; replacing frees it.
    if (mode != kCombineReplace) {
      if (!floating && selection.FlattenTransform(true) != kStatusOk) return false;
    } else {
      const bool playing = m_canvas.IsOwnerPlaying();
      // Invalidated while the selection still exists, then freed, then painted at once. While the
      // owner plays, both the invalidation and the paint are left out.
      if (!playing) m_canvas.InvalidateSelection();
      selection.FreeAll();
      if (!playing) UpdateWindow(m_canvas.GetHandle());
    }
  } else if (!floating && selection.FlattenTransform(false) != kStatusOk) {
    return false;
  }
  return true;
}

// Order matters here: the cell and tool set are in place before BeginEdit, the brush tip is
// prepared inside the edit, and the selection is settled before the tool sees the press. Each
// failure after BeginEdit undoes the steps that had succeeded.
void ToolTracker::StrokeDownStep(int32_t x, int32_t y, uint32_t flags) {
  ImageView& view = m_canvas.View();
  const POINT image = SnapStrokePoint(x, y);
  // The caret counts rows from the opposite edge: in an image 100 rows high, image row 10 puts the
  // caret at row 89.
  if (m_caretShown && m_caret.window) MoveCaretTo(POINT{image.x, view.imageHeight - 1 - image.y});
  RefreshCursorStatus();
  DrawSurface& surface = m_canvas.Surface();
  surface.SetCell(static_cast<int32_t>(view.CurrentLayer()), static_cast<int32_t>(view.CurrentFrame()));
  ViewFrame* frame = MainViewFrame();
  ITool* tool = CurrentTool();
  if (!frame || !tool) return;
  ToolSetHost& host = frame->GetToolSetHost();
  surface.SetToolIndex(host.CurrentChoice().tool);
  const POINT client = view.ImageToClient(image);
  // Captured when the surface has no set yet, and dropped by StrokeUpStep, so the stroke keeps the
  // settings it began with.
  if (!surface.Tools()) {
    RefPtr<ToolSet> tools(new ToolSet);
    tools->Capture(host);
    surface.SetToolSet(tools);
  }
  if (surface.BeginEdit(FALSE, DrawSurface::kEditKeepCell) != kStatusOk) return;
  surface.ClearDirtyRect();
  IPixelFilter* brush = surface.Tools()->brushInstance.get();
  if (brush && FAILED(brush->PrepareTip(&surface))) {
    surface.RestoreBackup();
    return;
  }
  // The tip was prepared by now, so this path has to release it as well as restore the backup, and
  // then ends the tracking.
  if (!PrepareSelection()) {
    if (brush) brush->ReleaseTip(&surface);
    surface.RestoreBackup();
    m_canvas.CancelTracking();
    return;
  }
  tool->MouseDown(&surface, m_canvas.CanvasViewTable(), &image, &client, StrokeFlags(flags));
  InvalidateDirty();
  m_canvas.StopOwnerPlayback();
}

// Begins no edit and captures no tools; it relies on what StrokeDownStep set up and passes the
// tool the new position.
void ToolTracker::StrokeMoveStep(int32_t x, int32_t y, uint32_t flags) {
  const ImageView& view = m_canvas.View();
  const POINT image = SnapStrokePoint(x, y);
  if (m_caretShown && m_caret.window) MoveCaretTo(POINT{image.x, view.imageHeight - 1 - image.y});
  ITool* tool = CurrentTool();
  if (!tool) return;
  const POINT client = view.ImageToClient(image);
  // The rubber band drawn so far goes once the tool has drawn the new one.
  OutlinePath previous;
  m_canvas.Overlay().Take(previous);
  DrawSurface& surface = m_canvas.Surface();
  surface.ClearDirtyRect();
  tool->MouseMove(&surface, m_canvas.CanvasViewTable(), &image, &client, StrokeFlags(flags));
  InvalidateDirty();
  m_canvas.Overlay().Erase(m_canvas.GetHandle(), previous, view);
}

void ToolTracker::StrokeUpStep(int32_t x, int32_t y, uint32_t flags) {
  const ImageView& view = m_canvas.View();
  POINT image = SnapStrokePoint(x, y);
  if ((flags & kStrokeCancelled) == 0 && m_caretShown && m_caret.window && view.imageWidth > 0) {
    // A release outside the image puts the caret on the nearest edge pixel: with a width of 200, x
    // 230 becomes 199 and x -4 becomes 0.
    const POINT caret{std::clamp(image.x, 0, view.imageWidth - 1),
                      std::clamp(view.imageHeight - 1 - image.y, 0, view.imageHeight - 1)};
    MoveCaretTo(caret);
  }
  ITool* tool = CurrentTool();
  DrawSurface& surface = m_canvas.Surface();
  if (!tool) return;
  const POINT client = view.ImageToClient(image);
  if (surface.Tools()) {
    if (IPixelFilter* brush = surface.Tools()->brushInstance.get()) brush->ReleaseTip(&surface);
  }
  {
    // Operations on other threads read the same cells.
    HeldLock lock(ActiveDocument());
    // Runs before MouseUp, and the scope ends first, so the tool is called without this lock held.
    if (surface.InEdit()) surface.RestoreBackup();
  }
  const uint32_t strokeFlags = StrokeFlags(flags);
  RefreshCursorStatus();
  surface.ClearDirtyRect();
  tool->MouseUp(&surface, m_canvas.CanvasViewTable(), &image, &client, strokeFlags);
  // Dropped after MouseUp, so the next press captures the tools afresh.
  surface.SetToolSet(RefPtr<ToolSet>());
  InvalidateDirty();
  surface.UserPath().Points().Clear();
  RefreshCursorStatus();
}
