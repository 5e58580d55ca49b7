// The paint tool: a flood fill from the released pixel through the host's
// fill ("Paint"), or the same region as a selection ("Magic Wand Selection").
#pragma once

#include "plugins/tools/ToolBase.h"

class BMPDrawPaint final : public ToolBase {
 public:
  static const ToolDescriptor kDescriptor;
  explicit BMPDrawPaint(IUnknown* outer) : ToolBase(outer, kDescriptor, values_) {}

  HRESULT MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                    uint32_t flags) override;
  HRESULT MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                  uint32_t flags) override;
  HRESULT MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                    uint32_t flags) override;
  // The fill from the stored start pixel, committed in tiles of 70 x 70.
  HRESULT Draw(IDrawSurface* surface, const RECT* dirty) override;
  HRESULT UpdateStatus(IHostServices* services, ICanvasView* view, const POINT* point, const POINT* aux,
                       uint32_t flags) override;

 protected:
  ToolPage* MakePage(IHostUI* site) override;

 private:
  void ShowMarker(IDrawSurface* surface, ICanvasView* view);

  // Start x and y in 18.14, tolerance 0..65535, Adaptive 0 or 1.
  ParamValue values_[4];
};
