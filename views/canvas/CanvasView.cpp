/*
 * Answers a tool's calls for one canvas, turning its results into HRESULTs. Zooms run as commands
 * on the main frame's command processor, addressed to the canvas's document, so they fail without
 * a main frame. Points go through the view's mappings by way of Mapped, and image areas become
 * client rectangles before they are repainted. The canvas is held by reference and must outlive
 * this object.
 */
#include "views/canvas/CanvasView.h"

#include <algorithm>

#include "framework/core/mdi/MDIDoc.h"
#include "operations/commands/CmdCalls.h"
#include "views/canvas/DrBmpWin.h"
#include "views/frame/MainViewFrame.h"

namespace {

int32_t DocumentIdOf(const DrBmpWin& canvas) {
  // A canvas without an owner or a document gives kCmdAnyKey in place of an id.
  MDIChildWin* owner = canvas.Owner();
  return owner && owner->GetDoc() ? static_cast<int32_t>(owner->GetDoc()->GetId()) : kCmdAnyKey;
}

}  // namespace

HRESULT CanvasView::AddOverlay(PathHandle* path) {
  // Both the handle's address and the handle itself must be set, as the path is reached through
  // two dereferences below.
  if (!path || !*path) return E_FAIL;
  return m_canvas.AddOverlay(**path) == kStatusOk ? S_OK : E_FAIL;
}

HRESULT CanvasView::ClearOverlay() {
  m_canvas.ClearOverlay();
  return S_OK;
}

HRESULT CanvasView::GetZoom(double* zoom) {
  if (!zoom) return E_FAIL;
  *zoom = m_canvas.View().zoom;
  return S_OK;
}

HRESULT CanvasView::RunZoom(int32_t code) {
  ViewFrame* frame = MainViewFrame();
  if (!frame) return E_FAIL;
  return ExecuteCommand(frame->GetCommandProcessor(), code, DocumentIdOf(m_canvas)) == kStatusOk ? S_OK : E_FAIL;
}

HRESULT CanvasView::ZoomIn() { return RunZoom(kCmdZoomIn); }
HRESULT CanvasView::ZoomOut() { return RunZoom(kCmdZoomOut); }

// Flips the caller's point in place, so it holds the row from the top after the call, even when
// the command fails. In an image 100 rows high, y = 10 becomes 89.
HRESULT CanvasView::ZoomAt(POINT* point, int32_t code) {
  ViewFrame* frame = MainViewFrame();
  if (!point || !frame) return E_FAIL;
  // The command takes rows from the top.
  point->y = m_canvas.View().imageHeight - 1 - point->y;
  CmdRecord record = MakeCommand(code, DocumentIdOf(m_canvas));
  const Status status =
      frame->GetCommandProcessor().Execute(&record, 2, static_cast<int32_t>(point->x), static_cast<int32_t>(point->y));
  return status == kStatusOk ? S_OK : E_FAIL;
}

HRESULT CanvasView::InvalidateImage(const RECT* rect) {
  HWND window = m_canvas.GetHandle();
  if (!window) return E_FAIL;
  RECT client{};
  GetClientRect(window, &client);
  // Without a rectangle the whole client is repainted.
  RECT area = client;
  if (rect) {
    const ImageView& view = m_canvas.View();
    // Rows count from the bottom, so the image's top row is the client's bottom edge.
    const POINT topLeft = view.ImageToClient(POINT{rect->left, rect->bottom});
    const POINT bottomRight = view.ImageToClient(POINT{rect->right, rect->top});
    area = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    // An area scrolled out of sight needs no repaint, which counts as success.
    if (!IntersectRect(&area, &area, &client)) return S_OK;
  }
  InvalidateRect(window, &area, FALSE);
  // Paints before returning, so the tool finds the new pixels on the screen instead of waiting for
  // the next WM_PAINT.
  UpdateWindow(window);
  return S_OK;
}

// Shared by the mapping calls, which differ only in the ViewZoom method they pass. The point is
// passed by value and the result assigned afterwards, so `out` and `in` may be the same point.
HRESULT CanvasView::Mapped(POINT* out, const POINT* in, POINT (ViewZoom::*mapping)(POINT) const) {
  if (!out || !in) return E_FAIL;
  *out = (m_canvas.View().*mapping)(*in);
  return S_OK;
}

HRESULT CanvasView::ClientToImage(POINT* out, const POINT* in) { return Mapped(out, in, &ViewZoom::ClientToImage); }
HRESULT CanvasView::ClientToImageFine(POINT* out, const POINT* in) {
  return Mapped(out, in, &ViewZoom::ClientToImageFine);
}
HRESULT CanvasView::ClientToImageTopDown(POINT* out, const POINT* in) {
  return Mapped(out, in, &ViewZoom::ClientToImageTopDown);
}
HRESULT CanvasView::ClientToImageFineTopDown(POINT* out, const POINT* in) {
  return Mapped(out, in, &ViewZoom::ClientToImageFineTopDown);
}
HRESULT CanvasView::ImageToClient(POINT* out, const POINT* in) { return Mapped(out, in, &ViewZoom::ImageToClient); }
HRESULT CanvasView::ImageToClientTopDown(POINT* out, const POINT* in) {
  return Mapped(out, in, &ViewZoom::ImageToClientTopDown);
}
HRESULT CanvasView::ImageToClientFine(POINT* out, const POINT* in) {
  return Mapped(out, in, &ViewZoom::ImageToClientFine);
}

// The flip is its own inverse: with 100 rows, 0 becomes 99 and 99 becomes 0. It serves both
// directions.
HRESULT CanvasView::FlipRow(POINT* out, const POINT* in) {
  if (!out || !in) return E_FAIL;
  *out = POINT{in->x, m_canvas.View().imageHeight - 1 - in->y};
  return S_OK;
}

HRESULT CanvasView::SetDocumentModified() {
  MDIChildWin* owner = m_canvas.Owner();
  // The cast also gives null for an owner without a document, so both cases end in E_FAIL.
  auto* document = owner ? dynamic_cast<MDIDoc*>(owner->GetDoc()) : nullptr;
  if (!document) return E_FAIL;
  document->SetModified(1);
  document->UpdateWindowTitles();
  return S_OK;
}

HRESULT CanvasView::RefreshSelectionHandles() {
  // Invalidated on both sides of the refresh: the first call covers the handles' old places, the
  // second their new ones. With only one of them, stale handles would remain or new ones would not
  // appear.
  m_canvas.InvalidateSelectionHandles();
  m_canvas.RefreshSelectionTracker();
  m_canvas.InvalidateSelectionHandles();
  return S_OK;
}

HRESULT CanvasView::GetShowGrabHandles(uint32_t* show) {
  if (!show) return E_FAIL;
  *show = m_canvas.GetShowGrabHandles();
  return S_OK;
}

HRESULT CanvasView::SetShowGrabHandles(uint32_t show) {
  m_canvas.SetShowGrabHandles(show);
  return S_OK;
}
