// The text tool: the page's RTF document laid out at the pointer, shown as
// outlines while the button is down and dropped on release, then drawn as
// outlines the host strokes and fills or as glyph bitmaps through its fill.
#pragma once

#include <vector>

#include "plugins/tools/ToolBase.h"

class BMPDrawFont final : public ToolBase {
 public:
  static const ToolDescriptor kDescriptor;
  explicit BMPDrawFont(IUnknown* outer) : ToolBase(outer, kDescriptor, values_) {}

  HRESULT MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                    uint32_t flags) override;
  HRESULT MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                  uint32_t flags) override;
  HRESULT MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                    uint32_t flags) override;
  HRESULT Draw(IDrawSurface* surface, const RECT* dirty) override;
  HRESULT UpdateStatus(IHostServices* services, ICanvasView* view, const POINT* point, const POINT* aux,
                       uint32_t flags) override;

 protected:
  ToolPage* MakePage(IHostUI* site) override;

 private:
  HRESULT BuildPaths(IDrawSurface* surface, POINT at);
  // Moves the text by the pointer's step since the last event, showing it when asked.
  void FollowPointer(IDrawSurface* surface, ICanvasView* view, const POINT& point, bool show);
  void DeletePaths(IHostServices* services);

  // X, Y, the RTF document, the alignment, the vector flag.
  ParamValue values_[5];
  std::vector<PathHandle> paths_;
  POINT lastPoint_{};
};
