// The rectangle, ellipse and polygon tools: the shape drag with their own
// outlines and pages.
#pragma once

#include "plugins/tools/ShapeTool.h"

class BMPDrawRectangle final : public ShapeTool {
 public:
  static const ToolDescriptor kDescriptor;
  explicit BMPDrawRectangle(IUnknown* outer) : ShapeTool(outer, kDescriptor, values_) {}

 protected:
  HRESULT Outline(IHostServices* services, PathHandle* path, ShapeCorner p0, ShapeCorner p1, const ParamValue* params,
                  bool preview) override;
  ToolPage* MakePage(IHostUI* site) override;

 private:
  // The shape's five, then the roundness in whole pixels.
  ParamValue values_[6];
};

class BMPDrawEllipse final : public ShapeTool {
 public:
  static const ToolDescriptor kDescriptor;
  explicit BMPDrawEllipse(IUnknown* outer) : ShapeTool(outer, kDescriptor, values_) {}

 protected:
  HRESULT Outline(IHostServices* services, PathHandle* path, ShapeCorner p0, ShapeCorner p1, const ParamValue* params,
                  bool preview) override;
  ToolPage* MakePage(IHostUI* site) override;

 private:
  ParamValue values_[5];
};

class BMPPolygonTool final : public ShapeTool {
 public:
  static const ToolDescriptor kDescriptor;
  explicit BMPPolygonTool(IUnknown* outer) : ShapeTool(outer, kDescriptor, values_) {}

 protected:
  HRESULT Outline(IHostServices* services, PathHandle* path, ShapeCorner p0, ShapeCorner p1, const ParamValue* params,
                  bool preview) override;
  ToolPage* MakePage(IHostUI* site) override;

 private:
  // The shape's five, then the number of sides and the deviation.
  ParamValue values_[7];
};
