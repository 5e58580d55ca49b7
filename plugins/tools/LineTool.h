// The line tool: straight lines and line selections, with the last line
// re-used, centred or turned in steps by the modifier keys.
#pragma once

#include "plugins/tools/ToolBase.h"

class BMPDrawLine final : public ToolBase {
 public:
  static const ToolDescriptor kDescriptor;
  explicit BMPDrawLine(IUnknown* outer) : ToolBase(outer, kDescriptor, values_) {}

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

  // The end of a line from start towards target, its angle cut down to a
  // whole number of steps of amount degrees; amounts of 0 or below do not cut.
  static POINT ConstrainEnd(POINT start, POINT target, int32_t amount);

 protected:
  ToolPage* MakePage(IHostUI* site) override;

 private:
  void ShowLine(IDrawSurface* surface, ICanvasView* view, POINT from, POINT to);
  POINT WorkingMidpointMirror(POINT through) const;

  // 0-3 the committed line, 4-7 the working line: x0, y0, x1, y1 in 18.14.
  ParamValue values_[8];
};
