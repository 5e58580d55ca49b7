// The canvas services a tool gets beside its surface: the XOR overlay, the
// zoom, repaints, coordinate mappings and the selection-handle display. A
// plain table without an IUnknown part; the canvas owns it.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/HostHandles.h"

class ICanvasView {
 public:
  // Draws the path in XOR over the canvas and keeps a copy.
  virtual HRESULT AddOverlay(PathHandle* path) = 0;
  // Erases the kept overlay and forgets it.
  virtual HRESULT ClearOverlay() = 0;
  virtual HRESULT GetZoom(double* zoom) = 0;
  virtual HRESULT Reserved3() = 0;
  virtual HRESULT ZoomIn() = 0;
  virtual HRESULT ZoomOut() = 0;
  virtual HRESULT ZoomInAt(POINT* point) = 0;
  virtual HRESULT ZoomOutAt(POINT* point) = 0;
  // An image rectangle in 18.14; null repaints everything.
  virtual HRESULT InvalidateImage(const RECT* rect) = 0;
  virtual HRESULT ClientToImage(POINT* out, const POINT* in) = 0;
  virtual HRESULT ClientToImageFine(POINT* out, const POINT* in) = 0;
  virtual HRESULT ClientToImageTopDown(POINT* out, const POINT* in) = 0;
  virtual HRESULT ClientToImageFineTopDown(POINT* out, const POINT* in) = 0;
  virtual HRESULT ImageToClient(POINT* out, const POINT* in) = 0;
  virtual HRESULT ImageToClientTopDown(POINT* out, const POINT* in) = 0;
  virtual HRESULT ImageToClientFine(POINT* out, const POINT* in) = 0;
  // The pixel with its row counted from the top, as the user sees it.
  virtual HRESULT FlipRow(POINT* out, const POINT* in) = 0;
  virtual HRESULT SetDocumentModified() = 0;
  virtual HRESULT RefreshSelectionHandles() = 0;
  // The display state word tools switch off while a stroke paints.
  virtual HRESULT GetShowGrabHandles(uint32_t* show) = 0;
  virtual HRESULT SetShowGrabHandles(uint32_t show) = 0;

 protected:
  ~ICanvasView() = default;
};
