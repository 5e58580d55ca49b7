// "Swirl", "Punch/Pinch" and "Spherize": the pixels inside an ellipse about
// a centre turned, or drawn toward or pushed from the centre.
#pragma once

#include "plugins/colorfilters/Distortion.h"

extern const ColorFilterDescriptor kSwirlDescriptor;
extern const ColorFilterDescriptor kPinchDescriptor;
extern const ColorFilterDescriptor kSpherizeDescriptor;

enum class EllipseEffect { kSwirl, kPinch, kSpherize };

// The source position of document pixel (x, y) for amount a, scalings kx,
// ky and offsets u, v over the extent. A scaling of 0 is an ellipse of no
// size: every pixel keeps its place.
SourcePoint EllipseSource(EllipseEffect effect, const RECT& extent, double a, double kx, double ky, double u, double v,
                          int64_t x, int64_t y);

template <EllipseEffect Effect>
class EllipseDistortion : public ColorFilter<6> {
 public:
  EllipseDistortion(IUnknown* outer, const ColorFilterDescriptor& descriptor) : ColorFilter(outer, descriptor) {}
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};

class BMPSwirlCF final : public EllipseDistortion<EllipseEffect::kSwirl> {
 public:
  explicit BMPSwirlCF(IUnknown* outer) : EllipseDistortion(outer, kSwirlDescriptor) {}
};

class BMPPinchCF final : public EllipseDistortion<EllipseEffect::kPinch> {
 public:
  explicit BMPPinchCF(IUnknown* outer) : EllipseDistortion(outer, kPinchDescriptor) {}
};

class BMPSpherizeCF final : public EllipseDistortion<EllipseEffect::kSpherize> {
 public:
  explicit BMPSpherizeCF(IUnknown* outer) : EllipseDistortion(outer, kSpherizeDescriptor) {}
};
