// Drawing tools, driven by the canvas's tool tracker and the draw operation.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/HostHandles.h"
#include "pluginhost/contract/ICanvasView.h"
#include "pluginhost/contract/IDrawSurface.h"
#include "pluginhost/contract/IPlugin.h"

// First word of GetToolFlags: the tool takes every mouse button itself.
constexpr uint32_t kToolTakesAllButtons = 0x4;

class ITool : public IPluginSettings {
 public:
  virtual HRESULT MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point,
                            const POINT* viewPoint, uint32_t flags) = 0;
  virtual HRESULT MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point,
                          const POINT* viewPoint, uint32_t flags) = 0;
  virtual HRESULT MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point,
                            const POINT* viewPoint, uint32_t flags) = 0;
  // role: the category bit in which the tool was chosen.
  virtual HRESULT GetCursor(IDrawSurface* surface, ICanvasView* view, const POINT* point,
                            const POINT* viewPoint, uint32_t flags, uint32_t role, HCURSOR* cursor) = 0;
  virtual HRESULT Draw(IDrawSurface* surface, const RECT* area) = 0;
  // extent in 18.14 units.
  virtual HRESULT BuildPreviewPath(IDrawSurface* surface, PathHandle path, const SIZE* extent) = 0;
  virtual HRESULT GetToolFlags(uint32_t flags[2]) = 0;
};
