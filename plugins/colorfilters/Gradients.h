// "Linear Gradient" and "Elliptical Gradient": the covered pixels painted
// with a blend of 2 to 16 band colours, along a direction or in rings.
#pragma once

#include <array>
#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"

extern const ColorFilterDescriptor kLinearGradientDescriptor;
extern const ColorFilterDescriptor kEllipticalGradientDescriptor;

// The band colours of values 0..65: count (held to 2..16, as the 16 bands
// are all there are) and each band's blue, green, red, alpha.
struct GradientBands {
  int32_t count;
  std::array<std::array<uint16_t, 4>, 16> colours;
};
GradientBands ReadBands(const ParamValue* values);

// Band i blended toward band i + 1 by f of 65535, its alpha scaled by the
// coverage; band count - 1 and beyond is that band's plain colour.
void PaintBand(const GradientBands& bands, int64_t i, uint32_t f, uint16_t* pixel);

struct GradientStretch {
  double linearMin, linearMax;
  double xMin, xMax, yMin, yMax;
};
// The stretch ranges of the server's settings.
GradientStretch ServerGradientStretch();

void PaintLinearGradient(FilterBlock* block, const GradientBands& bands, double degrees, double scaling,
                         const GradientStretch& stretch);
void PaintEllipticalGradient(FilterBlock* block, const GradientBands& bands, double sx, double sy, double ox,
                             double oy, const GradientStretch& stretch);

class BMPLinearGradCF final : public ColorFilter<68> {
 public:
  explicit BMPLinearGradCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};

class BMPEllipticalGradCF final : public ColorFilter<71> {
 public:
  explicit BMPEllipticalGradCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};
