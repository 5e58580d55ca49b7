// "Move", "Rotate" and "Stretch/Shrink": a forward affine transform from the
// values, the fill pixel of the Replace Options values, the resampler.
#pragma once

#include <cstdint>

#include "framework/core/base/Matrix2D.h"
#include "plugins/colorfilters/ColorFilter.h"

extern const ColorFilterDescriptor kMoveDescriptor;
extern const ColorFilterDescriptor kRotateDescriptor;
extern const ColorFilterDescriptor kSizeDescriptor;

// The transforms about the bounds' centre (cx, cy). Positive vertical
// values move toward smaller rows and positive angles turn from the x axis
// toward smaller rows, which is down and counter-clockwise on screen, where
// rows grow up the canvas.
Matrix2D MoveTransform(double dx, double dy, double scale);
Matrix2D RotateTransform(double degrees, double zoomPercent, double cx, double cy);
Matrix2D SizeTransform(int32_t horizontalPercent, int32_t verticalPercent, double cx, double cy);

// Runs the resampler with the Replace Options values at fillValues and
// commits with 1000.
HRESULT ApplyGeometric(IDrawSurface* surface, FilterBlock* block, const Matrix2D& forward,
                       const ParamValue* fillValues);

class BMPMoveCF final : public ColorFilter<7> {
 public:
  explicit BMPMoveCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};

class BMPRotateCF final : public ColorFilter<7> {
 public:
  explicit BMPRotateCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};

class BMPSizeCF final : public ColorFilter<8> {
 public:
  explicit BMPSizeCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};
