/*
 * Works backwards from an output pixel to the source position it should show, for three effects
 * that act inside an ellipse. Apply reads the amount, scalings and offsets once, then gives
 * DisplaceBlock a callback that runs EllipseSource for a position. The effect is a template
 * argument that picks both the formula and the settings page. Value 1, the scale lock, serves the
 * page and takes no part in the geometry.
 */
#include "plugins/colorfilters/CenterScaleDistortions.h"

#include <array>
#include <cmath>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/SliderPage.h"

constexpr uint32_t kDistortionCategories = kCategoryFill | kCategoryDeformation;
const ColorFilterDescriptor kSwirlDescriptor = ColorFilterRow(kDistortionCategories, 154, 161, 176, 6);
const ColorFilterDescriptor kPinchDescriptor = ColorFilterRow(kDistortionCategories, 149, 158, 174, 6);
const ColorFilterDescriptor kSpherizeDescriptor = ColorFilterRow(kDistortionCategories, 150, 160, 175, 6);

// Takes document coordinates but answers relative to the extent's left and top, so each return
// subtracts them. r is the distance from the centre in units of the ellipse: at width 200 and kx
// 0.5, dx = 50 with dy = 0 gives r = 1, the rim.
SourcePoint EllipseSource(EllipseEffect effect, const RECT& extent, double a, double kx, double ky, double u, double v,
                          int64_t x, int64_t y) {
  const double own[2] = {double(x - extent.left), double(y - extent.top)};
  // Must stay ahead of the reciprocals below, which would divide by zero.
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
    // The turn is in radians and fades to 0 at the rim: a = 0.7 gives 7 at the centre and 1.75 at
    // r = 0.5. Turning nx and ny before scaling back keeps a point on its own ellipse.
    const double t = r < 1.0 ? (1.0 - r) * (1.0 - r) * (a * 10.0) : 0.0;
    const double cs = std::cos(t), sn = std::sin(t);
    const double rx = sn * ny + cs * nx;
    const double ry = cs * ny - sn * nx;
    return {(w * rx * 0.5) / rkx + double(c.x) - extent.left, (ry * h * 0.5) / rky + double(c.y) - extent.top};
  }
  double f = 1.0;
  if (r < 1.0) {
    // A factor below 1 reads nearer the centre and so enlarges the picture there; a negative
    // amount gives one above 1. With a = 1 both effects start at 0.2 in the centre; at r = 0.5
    // pinch gives about 0.6 and spherize about 0.43.
    f = effect == EllipseEffect::kPinch ? 1.0 - ((std::cos(r * 3.1415) + 1.0) * a) * 0.4
                                        : 1.0 - (std::cos(r * 1.5707965) * a) * 0.8;
  }
  return {double(dx) * f + double(c.x) - extent.left, double(dy) * f + double(c.y) - extent.top};
}

namespace {

struct CenterScaleIds {
  int32_t amount, amountText, amountStart;
  int32_t xOffset, xOffsetText, yOffset, yOffsetText;
  int32_t xScale, xScaleText, yScale, yScaleText;
};

// Amount and scalings in percent, offsets in hundredths; values shown
// round to the nearest position, so a reopen keeps every value.
constexpr std::array<SliderSpec, 5> CenterScaleSliders(const CenterScaleIds& c) {
  return {{
      {c.amount, c.amountText, c.amountStart, -100, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 0, true, 0.01, 100, -1.0, 1.0, true},
      {c.xScale, c.xScaleText, 100, 1, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 2, true, 0.01, 100, 0.05, 2.0, true},
      {c.yScale, c.yScaleText, 100, 1, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 3, true, 0.01, 100, 0.05, 2.0, true},
      {c.xOffset, c.xOffsetText, 0, -200, 200, 10, 1, 0.01, 0.0, 0x20001, 2, 4, true, 0.01, 100, -1.0, 1.0, true},
      {c.yOffset, c.yOffsetText, 0, -200, 200, 10, 1, 0.01, 0.0, 0x20001, 2, 5, true, 0.01, 100, -1.0, 1.0, true},
  }};
}

// The arguments fill CenterScaleIds by position, offsets before scalings: 1264 is the X offset,
// while 1270 and 1273 are the scalings that the lock rule names below.
constexpr std::array<SliderSpec, 5> kSwirlSliders =
    CenterScaleSliders({1261, 1262, 70, 1264, 1265, 1267, 1268, 1270, 1271, 1273, 1274});
constexpr std::array<SliderSpec, 5> kPinchSliders =
    CenterScaleSliders({1139, 1140, 100, 1130, 1131, 1133, 1134, 1127, 1126, 1136, 1137});
constexpr std::array<SliderSpec, 5> kSpherizeSliders =
    CenterScaleSliders({1216, 1217, 100, 1220, 1221, 1223, 1224, 1226, 1227, 1229, 1230});
const CheckSpec kSwirlLock[] = {{1275, 1, true, 1, true}};
const CheckSpec kPinchLock[] = {{1128, 1, true, 1, true}};
const CheckSpec kSpherizeLock[] = {{1231, 1, true, 1, true}};

// Lock Scale ties Y Scaling to X Scaling.
const SliderPageSpec kCenterScalePages[] = {
    {kSwirlSliders.data(), 5, kSwirlLock, 1, true, {1275, LockRule::kSliderPair, 1270, 1273}},
    {kPinchSliders.data(), 5, kPinchLock, 1, true, {1128, LockRule::kSliderPair, 1127, 1136}},
    {kSpherizeSliders.data(), 5, kSpherizeLock, 1, true, {1231, LockRule::kSliderPair, 1226, 1229}},
};

}  // namespace

template <EllipseEffect Effect>
PluginPage* EllipseDistortion<Effect>::MakePage(IHostUI* site) {
  // The enum value is the row number, so kCenterScalePages must keep the order of EllipseEffect.
  return MakeSliderPage(site, kCenterScalePages[static_cast<int>(Effect)]);
}

template <EllipseEffect Effect>
HRESULT EllipseDistortion<Effect>::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  const double a = ParamDouble(this->values_[0]);
  const double kx = ParamDouble(this->values_[2]);
  const double ky = ParamDouble(this->values_[3]);
  const double u = ParamDouble(this->values_[4]);
  const double v = ParamDouble(this->values_[5]);
  // The ellipse is laid out over the bounds, so it does not shift with the part of them that the
  // block's area covers.
  const RECT extent = block->bounds;
  return DisplaceBlock(surface, block, [&](int64_t x, int64_t y) {
    return EllipseSource(Effect, extent, a, kx, ky, u, v, x, y);
  });
}

// The header only declares the template's members, so these instantiations supply the code for the
// three filter classes built in other units. A new effect needs its own line here as well as a
// page row.
template class EllipseDistortion<EllipseEffect::kSwirl>;
template class EllipseDistortion<EllipseEffect::kPinch>;
template class EllipseDistortion<EllipseEffect::kSpherize>;
