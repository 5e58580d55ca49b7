// What the rectangle, ellipse and polygon tools share: the drag that turns
// the pointer into width, height, centre and rotation (the first five
// parameters), the rubber band, the commit, the replay and the status texts.
// Each tool gives the outline of its shape.
#pragma once

#include <cstdint>

#include "plugins/tools/ShapePaths.h"
#include "plugins/tools/ToolBase.h"

class ShapeTool : public ToolBase {
 public:
  static constexpr int32_t kShapeParamCount = 5;

  ShapeTool(IUnknown* outer, const ToolDescriptor& descriptor, ParamValue* params)
      : ToolBase(outer, descriptor, params) {}

  HRESULT MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                    uint32_t flags) override;
  HRESULT MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                  uint32_t flags) override;
  HRESULT MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                    uint32_t flags) override;
  HRESULT Draw(IDrawSurface* surface, const RECT* dirty) override;
  // The shape inside the box with a margin of 5 pixels.
  HRESULT BuildPreviewPath(IDrawSurface* surface, PathHandle path, const SIZE* box) override;
  HRESULT UpdateStatus(IHostServices* services, ICanvasView* view, const POINT* point, const POINT* aux,
                       uint32_t flags) override;

  // The defaults of the five shape values, written only where a value is empty.
  static void InitShapeParams(ParamValue* params);
  // Moves the shape for a pointer at (x, y) in 18.14 with the given keys.
  void UpdateGeometry(ParamValue* params, int32_t x, int32_t y, uint32_t keys);
  // The key state with Rotate and Center removed while they are latched.
  uint32_t EffectiveKeys(uint32_t flags);
  POINT start() const { return start_; }

 protected:
  // The tool's outline between two corners, with the tool's own values
  // (rotation, roundness, sides) from params; preview for the tool panel.
  virtual HRESULT Outline(IHostServices* services, PathHandle* path, ShapeCorner p0, ShapeCorner p1,
                          const ParamValue* params, bool preview) = 0;

 private:
  // The outline between (x0, y0) = centre - size / 2 and (x0, y0) + size.
  HRESULT BuildShapePath(IHostServices* services, const ParamValue* params, PathHandle* path);
  HRESULT ShowShape(IDrawSurface* surface, ICanvasView* view);
  void CopyShape(ParamValue* to, const ParamValue* from);

  POINT start_{};
  uint32_t lastKeys_ = 0;
  uint32_t latchedKeys_ = 0;
  ParamValue rotateBase_[kShapeParamCount];
  ParamValue pressParams_[kShapeParamCount];
  double lastRotation_ = 0.0;
};
