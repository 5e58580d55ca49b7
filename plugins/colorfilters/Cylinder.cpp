/*
 * Pulls or pushes source positions toward or away from a centre line and hands that mapping to
 * DisplaceBlock, which samples and commits. Apply reads orientation, strength, band width and
 * offset from the stored values in that order; CylinderSource takes document coordinates and
 * answers in extent coordinates.
 */
#include "plugins/colorfilters/Cylinder.h"

#include <cmath>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/SliderPage.h"

const ColorFilterDescriptor kCylinderDescriptor =
    ColorFilterRow(kCategoryFill | kCategoryDeformation, 151, 154, 170, 4);

SourcePoint CylinderSource(const RECT& extent, bool vertical, double a, double k, double offset, int64_t x, int64_t y) {
  const DistortionCentre c = CentreOf(extent, offset, offset);
  const int64_t dx = x - c.x;
  const int64_t dy = y - c.y;
  double fx = 1.0, fy = 1.0;
  // A band of no width changes nothing.
  if (k != 0.0) {
    const double rk = 1.0 / k;
    // Distance from the centre line as a share of the band's half height: with a height of 200 and
    // k 0.5, dy 25 gives 0.5 and dy 50 gives 1, where the scaling stops.
    const double ty = std::fabs((2.0 * double(dy) / double(RectHeight(extent))) * rk);
    const double tx = std::fabs((2.0 * double(dx) / double(RectWidth(extent))) * rk);
    // The cosine falls to about 0 at the band's edge, so the factor meets 1 there without a step.
    // With a = 1 and ty = 0.5 it is 1 - 0.707 * 0.8 = 0.434, so dy 25 reads 10.9 rows from the
    // centre.
    if (vertical && ty < 1.0) fy = 1.0 - (std::cos(ty * 1.5707965) * a) * 0.8;
    if (!vertical && tx < 1.0) fx = 1.0 - (std::cos(tx * 1.5707965) * a) * 0.8;
  }
  // On the axis whose factor stays 1 the centre cancels out, so one offset can serve both axes.
  return {double(dx) * fx + double(c.x) - extent.left, double(dy) * fy + double(c.y) - extent.top};
}

BMPCylinderCF::BMPCylinderCF(IUnknown* outer) : ColorFilter(outer, kCylinderDescriptor) {}

namespace {

const SliderSpec kCylinderSliders[] = {
    {1235, 1236, 70, -100, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 1, true, 0.01, 100, -1.0, 1.0, true},
    {1241, 1242, 100, 1, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 2, true, 0.01, 100, 0.05, 2.0, true},
    {1238, 1239, 0, -200, 200, 10, 1, 0.01, 0.0, 0x20001, 2, 3, true, 0.01, 100, -1.0, 1.0, true},
};
// "Vertical" against "Horizontal", inside the orientation box.
const CheckSpec kOrientation[] = {{1233, 0, false, 0, false, 1232, 1243}};
const SliderPageSpec kCylinderPage = {kCylinderSliders, 3, kOrientation, 1, true};

}  // namespace

PluginPage* BMPCylinderCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kCylinderPage); }

HRESULT BMPCylinderCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  const bool vertical = ParamInt(values_[0]) != 0;
  const double a = ParamDouble(values_[1]);
  const double k = ParamDouble(values_[2]);
  const double offset = ParamDouble(values_[3]);
  const RECT extent = block->bounds;
  return DisplaceBlock(surface, block,
                       [&](int64_t x, int64_t y) { return CylinderSource(extent, vertical, a, k, offset, x, y); });
}
