// "Cylinderize": a band across the extent wrapped round a cylinder, scaled
// along one axis about its centre line with the Spherize profile.
#pragma once

#include "plugins/colorfilters/Distortion.h"

extern const ColorFilterDescriptor kCylinderDescriptor;

// vertical: the band is horizontal and positions move vertically.
SourcePoint CylinderSource(const RECT& extent, bool vertical, double a, double k, double offset, int64_t x, int64_t y);

class BMPCylinderCF final : public ColorFilter<4> {
 public:
  explicit BMPCylinderCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};
