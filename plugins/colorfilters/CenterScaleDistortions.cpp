#include "plugins/colorfilters/CenterScaleDistortions.h"

#include <cmath>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ParamRead.h"

constexpr uint32_t kDistortionCategories = kCategoryFill | kCategoryDeformation;
const ColorFilterDescriptor kSwirlDescriptor = ColorFilterRow(kDistortionCategories, 154, 161, 176, 6);
const ColorFilterDescriptor kPinchDescriptor = ColorFilterRow(kDistortionCategories, 149, 158, 174, 6);
const ColorFilterDescriptor kSpherizeDescriptor = ColorFilterRow(kDistortionCategories, 150, 160, 175, 6);

SourcePoint EllipseSource(EllipseEffect effect, const RECT& extent, double a, double kx, double ky, double u, double v,
                          int64_t x, int64_t y) {
  const double own[2] = {double(x - extent.left), double(y - extent.top)};
  if (kx == 0.0 || ky == 0.0) return {own[0], own[1]};
  const DistortionCentre c = CentreOf(extent, u, v);
  const double w = double(RectWidth(extent));
  const double h = double(RectHeight(extent));
  const double rkx = 1.0 / kx;
  const double rky = 1.0 / ky;
  const int64_t dx = x - c.x;
  const int64_t dy = y - c.y;
  const double nx = (2.0 * double(dx) / w) * rkx;
  const double ny = (2.0 * double(dy) / h) * rky;
  const double r = std::sqrt(nx * nx + ny * ny);
  if (effect == EllipseEffect::kSwirl) {
    const double t = r < 1.0 ? (1.0 - r) * (1.0 - r) * (a * 10.0) : 0.0;
    const double cs = std::cos(t), sn = std::sin(t);
    const double rx = sn * ny + cs * nx;
    const double ry = cs * ny - sn * nx;
    return {(w * rx * 0.5) / rkx + double(c.x) - extent.left, (ry * h * 0.5) / rky + double(c.y) - extent.top};
  }
  double f = 1.0;
  if (r < 1.0) {
    f = effect == EllipseEffect::kPinch ? 1.0 - ((std::cos(r * 3.1415) + 1.0) * a) * 0.4
                                        : 1.0 - (std::cos(r * 1.5707965) * a) * 0.8;
  }
  return {double(dx) * f + double(c.x) - extent.left, double(dy) * f + double(c.y) - extent.top};
}

template <EllipseEffect Effect>
PluginPage* EllipseDistortion<Effect>::MakePage(IHostUI*) {
  return nullptr;
}

template <EllipseEffect Effect>
HRESULT EllipseDistortion<Effect>::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  const double a = ParamDouble(this->values_[0]);
  const double kx = ParamDouble(this->values_[2]);
  const double ky = ParamDouble(this->values_[3]);
  const double u = ParamDouble(this->values_[4]);
  const double v = ParamDouble(this->values_[5]);
  const RECT extent = block->bounds;
  return DisplaceBlock(surface, block, [&](int64_t x, int64_t y) {
    return EllipseSource(Effect, extent, a, kx, ky, u, v, x, y);
  });
}

template class EllipseDistortion<EllipseEffect::kSwirl>;
template class EllipseDistortion<EllipseEffect::kPinch>;
template class EllipseDistortion<EllipseEffect::kSpherize>;
