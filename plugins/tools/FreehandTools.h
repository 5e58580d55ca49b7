// The freehand tools: closed shapes and lassos, and the paintbrush with its
// freehand selection. Both keep the pointer's track as a point list.
#pragma once

#include "plugins/tools/PointList.h"
#include "plugins/tools/ToolBase.h"

// Draws shapes of one or more figures; holding the no-draw keys during a drag ends one figure and
// lets the next begin elsewhere.
class BMPClosedShapeTool final : public ToolBase {
 public:
  static const ToolDescriptor kDescriptor;
  // The base class is constructed before list_, so at that moment only the address of list_ can be
  // used. points_ comes after list_ in the class and therefore binds to a finished value.
  explicit BMPClosedShapeTool(IUnknown* outer) : ToolBase(outer, kDescriptor, &list_), points_(list_) {}

  HRESULT SetParams(const ParamValue* values, int32_t count, BOOL updatePage) override;
  HRESULT MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                    uint32_t flags) override;
  HRESULT MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                  uint32_t flags) override;
  HRESULT MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                    uint32_t flags) override;
  HRESULT Draw(IDrawSurface* surface, const RECT* dirty) override;
  HRESULT BuildPreviewPath(IDrawSurface* surface, PathHandle path, const SIZE* box) override;
  HRESULT UpdateStatus(IHostServices* services, ICanvasView* view, const POINT* point, const POINT* aux,
                       uint32_t flags) override;

 protected:
  ToolPage* MakePage(IHostUI* site) override;

 private:
  // Every figure of the list, each closed back to its first point.
  HRESULT BuildClosedShape(IHostServices* services, PathHandle* path);
  // Rebuilds the whole outline from the list and hands it to the view as an overlay; does nothing
  // without host services.
  void ShowShape(IDrawSurface* surface, ICanvasView* view);

  // Bit 0 of x marks the first point of a figure.
  ParamValue list_;
  PointList points_;
  // The pointer position last handled, with bit 0 of x set only between MouseDown and the first
  // move.
  POINT lastPoint_{};
  // 1 while the track is being drawn, 0 while the no-draw keys lift the pen; at 0 the next stored
  // point is marked as a figure's first.
  uint32_t penDown_ = 0;
  uint32_t lastFlags_ = 0;
};

// Paints while the pointer moves, so the list briefly holds a single segment during each move and
// the full stroke otherwise.
class BMPDrawPixel final : public ToolBase {
 public:
  static const ToolDescriptor kDescriptor;
  explicit BMPDrawPixel(IUnknown* outer) : ToolBase(outer, kDescriptor, &list_), points_(list_) {}

  HRESULT SetParams(const ParamValue* values, int32_t count, BOOL updatePage) override;
  HRESULT MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                    uint32_t flags) override;
  HRESULT MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                  uint32_t flags) override;
  HRESULT MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                    uint32_t flags) override;
  HRESULT Draw(IDrawSurface* surface, const RECT* dirty) override;
  HRESULT BuildPreviewPath(IDrawSurface* surface, PathHandle path, const SIZE* box) override;
  HRESULT UpdateStatus(IHostServices* services, ICanvasView* view, const POINT* point, const POINT* aux,
                       uint32_t flags) override;

 protected:
  ToolPage* MakePage(IHostUI* site) override;

 private:
  // An open polyline through the list.
  ParamValue list_;
  PointList points_;
  // The end of the last segment painted and stored, from which the next one starts.
  POINT lastPoint_{};
  // The view's grab-handle setting from before the stroke, put back by MouseUp whether the stroke
  // is kept or cancelled.
  uint32_t savedState_ = 0;
};
