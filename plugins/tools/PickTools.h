// The eye dropper and zoom tools: they draw nothing, show the pixel and the
// colour or zoom under the pointer, and hand the release to the host's
// colour-pick or zoom action for the button used.
#pragma once

#include "plugins/tools/ToolBase.h"

// What both do: texts on press and move, the host's action on release.
class PickTool : public ToolBase {
 public:
  using ToolBase::ToolBase;

  HRESULT MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                    uint32_t flags) override;
  HRESULT MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                  uint32_t flags) override;
  HRESULT MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                    uint32_t flags) override;
  HRESULT Draw(IDrawSurface*, const RECT*) override { return S_OK; }

 protected:
  // The pane text while the button is down.
  virtual void ShowUnderPointer(IDrawSurface* surface, ICanvasView* view, const POINT* point) = 0;
  virtual void Act(IDrawSurface* surface, const POINT* point, uint32_t button, uint32_t flags) = 0;
};

class BMPEyeDropper final : public PickTool {
 public:
  static const ToolDescriptor kDescriptor;
  explicit BMPEyeDropper(IUnknown* outer) : PickTool(outer, kDescriptor, values_) {}
  HRESULT UpdateStatus(IHostServices* services, ICanvasView* view, const POINT* point, const POINT* aux,
                       uint32_t flags) override;

 protected:
  ToolPage* MakePage(IHostUI* site) override;
  void ShowUnderPointer(IDrawSurface* surface, ICanvasView* view, const POINT* point) override;
  void Act(IDrawSurface* surface, const POINT* point, uint32_t button, uint32_t flags) override;

 private:
  ParamValue values_[2];
};

class BMPZoom final : public PickTool {
 public:
  static const ToolDescriptor kDescriptor;
  explicit BMPZoom(IUnknown* outer) : PickTool(outer, kDescriptor, nullptr) {}
  HRESULT UpdateStatus(IHostServices* services, ICanvasView* view, const POINT* point, const POINT* aux,
                       uint32_t flags) override;

 protected:
  ToolPage* MakePage(IHostUI* site) override;
  void ShowUnderPointer(IDrawSurface* surface, ICanvasView* view, const POINT* point) override;
  void Act(IDrawSurface* surface, const POINT* point, uint32_t button, uint32_t flags) override;
};

// The button of a release: 1 for a replayed middle double click, 2 for a right one, else 0.
uint32_t ReleasedButton(uint32_t flags);
