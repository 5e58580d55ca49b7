// The canvas's services to the tool that draws on it: the XOR rubber band,
// the zoom, repaints of image areas, the view's mappings and the selection
// handles' display.
#pragma once

#include "platform/errors.h"
#include "pluginhost/contract/ICanvasView.h"
#include "views/render/ViewZoom.h"

class DrBmpWin;

// Zoom in and out at an image point (x, y with rows from the top).
constexpr int32_t kCmdZoomInAt = 191;
constexpr int32_t kCmdZoomOutAt = 192;

class CanvasView final : public ICanvasView {
 public:
  explicit CanvasView(DrBmpWin& canvas) : m_canvas(canvas) {}

  HRESULT AddOverlay(PathHandle* path) override;
  HRESULT ClearOverlay() override;
  HRESULT GetZoom(double* zoom) override;
  HRESULT Reserved3() override { return E_FAIL; }
  HRESULT ZoomIn() override;
  HRESULT ZoomOut() override;
  HRESULT ZoomInAt(POINT* point) override { return ZoomAt(point, kCmdZoomInAt); }
  HRESULT ZoomOutAt(POINT* point) override { return ZoomAt(point, kCmdZoomOutAt); }
  // Image pixels, rows from the bottom.
  HRESULT InvalidateImage(const RECT* rect) override;
  HRESULT ClientToImage(POINT* out, const POINT* in) override;
  HRESULT ClientToImageFine(POINT* out, const POINT* in) override;
  HRESULT ClientToImageTopDown(POINT* out, const POINT* in) override;
  HRESULT ClientToImageFineTopDown(POINT* out, const POINT* in) override;
  HRESULT ImageToClient(POINT* out, const POINT* in) override;
  HRESULT ImageToClientTopDown(POINT* out, const POINT* in) override;
  HRESULT ImageToClientFine(POINT* out, const POINT* in) override;
  HRESULT FlipRow(POINT* out, const POINT* in) override;
  HRESULT SetDocumentModified() override;
  HRESULT RefreshSelectionHandles() override;
  HRESULT GetShowGrabHandles(uint32_t* show) override;
  HRESULT SetShowGrabHandles(uint32_t show) override;

 private:
  HRESULT ZoomAt(POINT* point, int32_t code);
  HRESULT RunZoom(int32_t code);
  HRESULT Mapped(POINT* out, const POINT* in, POINT (ViewZoom::*mapping)(POINT) const);

  DrBmpWin& m_canvas;
};
