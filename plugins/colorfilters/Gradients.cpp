/*
 * Fills the block from a table of 2 to 16 band colours without reading the surface's own pixels.
 * Apply decodes the values into GradientBands and takes the stretch ranges from the server
 * settings. The paint function then turns each pixel's place in the bounds into a position counted
 * in bands. The whole part of that position picks a band and the fraction blends it toward the
 * next in PaintBand. A pixel's fourth word is its coverage on entry and its scaled alpha
 * afterwards, so a pixel can be painted only once.
 */
#include "plugins/colorfilters/Gradients.h"

#include <algorithm>
#include <cmath>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/SliderPage.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SourceRead.h"
#include "plugins/server/base/PublishedSettings.h"

// The closing 68 matches ColorFilter<68>: 66 band values, then the angle at 66 and the scaling at
// 67. The elliptical row's 71 matches its class in the same way.
const ColorFilterDescriptor kLinearGradientDescriptor = ColorFilterRow(kCategoryFill | kCategoryRender, 52, 128, 137, 68);
const ColorFilterDescriptor kEllipticalGradientDescriptor =
    ColorFilterRow(kCategoryFill | kCategoryRender, 99, 132, 162, 71);

namespace {

// Degrees to radians with pi taken as 3.14159265, as stored angles were made.
constexpr double kRadiansPerDegree = 0.017453292500000002;
// One band step in fixed point, 1 << 14. The shifts by 14 and by 2 in PaintLinearGradient depend
// on it, so they have to change together.
constexpr int32_t kBandUnit = 16384;

// Coordinates are those of the surface, while the pixels lie packed row after row. The pointer
// therefore moves on in the loop header, even when paint returns early.
template <typename Paint>
void ForEachPixel(FilterBlock* block, Paint paint) {
  uint16_t* pixel = BlockPixels(block);
  for (int64_t y = block->area.top; y < block->area.bottom; ++y) {
    for (int64_t x = block->area.left; x < block->area.right; ++x, pixel += 4) paint(x, y, pixel);
  }
}

}  // namespace

GradientBands ReadBands(const ParamValue* values) {
  GradientBands bands{};
  bands.count = std::clamp(ParamInt(values[0]), 2, 16);
  for (size_t b = 0; b < 16; ++b) {
    // Values run red, green, blue, alpha but pixels start with blue, so the indices cross: band 1
    // reads values 8, 7, 6 and 9.
    bands.colours[b] = {ParamChannel(values[4 + 4 * b]), ParamChannel(values[3 + 4 * b]),
                        ParamChannel(values[2 + 4 * b]), ParamChannel(values[5 + 4 * b])};
  }
  return bands;
}

void PaintBand(const GradientBands& bands, int64_t i, uint32_t f, uint16_t* pixel) {
  const uint32_t coverage = pixel[3];
  const int64_t last = bands.count - 1;
  // The last band has no successor, so this branch also keeps the i + 1 lookup below within the
  // bands in use. With two bands only i = 0 gets blended.
  if (i >= last || i < 0) {
    const auto& c = bands.colours[size_t(i < 0 ? 0 : last)];
    pixel[0] = c[0];
    pixel[1] = c[1];
    pixel[2] = c[2];
    pixel[3] = static_cast<uint16_t>(Div65535(c[3] * coverage));
    return;
  }
  const auto& from = bands.colours[size_t(i)];
  const auto& to = bands.colours[size_t(i + 1)];
  // The difference is signed and 64 bits wide, because a falling channel would wrap in unsigned
  // arithmetic. From 1000 to 0 with f = 16384 the step is -250, giving 750.
  for (int k = 0; k < 3; ++k) pixel[k] = static_cast<uint16_t>(from[k] + (int64_t{to[k]} - from[k]) * f / 65535);
  const auto alpha = static_cast<uint32_t>(from[3] + (int64_t{to[3]} - from[3]) * f / 65535);
  pixel[3] = static_cast<uint16_t>(Div65535(alpha * coverage));
}

GradientStretch ServerGradientStretch() {
  // The initialiser follows the field order of GradientStretch, so reordering those doubles would
  // swap ranges without a compile error.
  const MainPluginsSettings* settings = &CurrentServerSettings();
  return {settings->linearStretchMin,       settings->linearStretchMax,       settings->ellipticalStretchXMin,
          settings->ellipticalStretchXMax, settings->ellipticalStretchYMin, settings->ellipticalStretchYMax};
}

void PaintLinearGradient(FilterBlock* block, const GradientBands& bands, double degrees, double scaling,
                         const GradientStretch& stretch) {
  const int64_t n = bands.count;
  const double k = stretch.linearMin + (1 - scaling) * stretch.linearMax;
  const double theta = degrees * kRadiansPerDegree;
  // A bounds rectangle of no size spans the bands over one pixel.
  const double m = double(std::max<int64_t>(std::min(RectWidth(block->bounds), RectHeight(block->bounds)), 1));
  constexpr int32_t kSteepest = 1 << 24;
  // Fixed-point change per pixel, sideways and downward; at 0 degrees only the rows matter. With k
  // = 1, 3 bands, a shorter side of 100 and 0 degrees, stepY is 2 / 100 x 16384, cut to 327. The
  // clamp to 1 << 24 leaves room in 64 bits for the products with pixel distances below.
  const int64_t stepX = TruncClamped(k * double(n - 1) * std::sin(theta) / m * kBandUnit, -kSteepest, kSteepest);
  const int64_t stepY = TruncClamped(k * double(n - 1) * std::cos(theta) / m * kBandUnit, -kSteepest, kSteepest);
  const int64_t maxPos = (n - 1) * kBandUnit;
  const int64_t mid = maxPos / 2;
  // Widened before adding, as the sum of two 32-bit edges can overflow.
  const int64_t cx = (int64_t{block->bounds.left} + block->bounds.right) / 2;
  const int64_t cy = (int64_t{block->bounds.top} + block->bounds.bottom) / 2;
  ForEachPixel(block, [&](int64_t x, int64_t y, uint16_t* pixel) {
    // The centre of the bounds sits halfway through the bands. With 3 bands it is at 16384,
    // exactly band 1.
    const int64_t g = mid + stepX * (x - cx) + stepY * (y - cy);
    if (g < 0) return PaintBand(bands, -1, 0, pixel);
    // A position equal to maxPos passes this test, shifts to n - 1 and still gets the last band's
    // plain colour.
    if (g > maxPos) return PaintBand(bands, n - 1, 0, pixel);
    if (pixel[3] == 0) return;
    // The low 14 bits shifted by 2 give a fraction of 0 to 65532. Position 20480 is band 1 with f
    // = 16384, a quarter of the way to band 2.
    PaintBand(bands, g >> 14, static_cast<uint32_t>((g & (kBandUnit - 1)) << 2), pixel);
  });
}

void PaintEllipticalGradient(FilterBlock* block, const GradientBands& bands, double sx, double sy, double ox,
                             double oy, const GradientStretch& stretch) {
  const int64_t n = bands.count;
  const int64_t halfW = RectWidth(block->bounds) / 2;
  const int64_t halfH = RectHeight(block->bounds) / 2;
  // Offsets count in half-sizes: 0 is the middle, and 0.5 in bounds 0..200 puts the centre at 150.
  // A positive oy moves it up, hence the minus below.
  const double cx = block->bounds.left + double(halfW) * (1 + ox);
  const double cy = block->bounds.top + double(halfH) * (1 - oy);
  const int64_t r = std::min(halfW, halfH);
  const double kx = stretch.xMin + (stretch.xMax - stretch.xMin) * (1 - sx);
  const double ky = stretch.yMin + (stretch.yMax - stretch.yMin) * (1 - sy);
  // Scaled so that a distance of r pixels at a stretch of 1 reaches the last band. A larger
  // stretch makes the rings smaller.
  const double ax = r > 0 ? kx * double(n - 1) / double(r) : 0.0;
  const double ay = r > 0 ? ky * double(n - 1) / double(r) : 0.0;
  ForEachPixel(block, [&](int64_t x, int64_t y, uint16_t* pixel) {
    if (pixel[3] == 0) return;
    // Bounds one pixel across have no rings: every covered pixel is the last band.
    if (r <= 0) return PaintBand(bands, n - 1, 0, pixel);
    const double px = ax * (double(x) - cx);
    const double py = ay * (double(y) - cy);
    const double d = std::sqrt(px * px + py * py);
    // Written as a negation so that a NaN distance also ends here, before the cast to an integer,
    // which is undefined for NaN.
    if (!(d <= double(n - 1))) return PaintBand(bands, n - 1, 0, pixel);
    const auto i = static_cast<int64_t>(d);
    // With 3 bands, r = 100 and a stretch of 1, a pixel 75 to the right lies at 1.5: band 1 with f
    // about 32767.
    PaintBand(bands, i, static_cast<uint32_t>((d - double(i)) * 65535), pixel);
  });
}

BMPLinearGradCF::BMPLinearGradCF(IUnknown* outer) : ColorFilter(outer, kLinearGradientDescriptor) {}

namespace {

constexpr int32_t kAngle = 66;
const SliderSpec kLinearSliders[] = {
    {1151, 1152, 0, 0, 100, 5, 1, 1.0, 0.0, 0x2000000, 0, 67, true, 0.01, 100, 0.0, 1.0, true},
};
const FieldSpec kLinearFields[] = {{1103, -7200, 7200, 0, 0x20001, 1, 1, 10, kAngle, true, -7200, 7200}};
const SliderPageSpec kLinearPage = {kLinearSliders, 1, nullptr, 0, true, {}, kLinearFields, 1, {}, 1112};

// Offsets are shown from -1.00 to 3.00 and stored one lower.
const SliderSpec kEllipticalSliders[] = {
    {1127, 1126, 0, 0, 100, 5, 1, 1.0, 0.0, 0x2000000, 0, 67, true, 0.01, 100, 0.0, 1.0, true},
    {1136, 1137, 0, 0, 100, 5, 1, 1.0, 0.0, 0x2000000, 0, 68, true, 0.01, 100, 0.0, 1.0, true},
    {1130, 1131, 100, -100, 300, 10, 1, 0.01, -1.0, 0x20001, 2, 69, true, 0.01, 100, -2.0, 2.0, true, -100},
    {1133, 1134, 100, -100, 300, 10, 1, 0.01, -1.0, 0x20001, 2, 70, true, 0.01, 100, -2.0, 2.0, true, -100},
};
// Value 66 is the scale lock here, where the linear gradient keeps its angle. Apply doesn't use
// it; it ties the sliders of values 67 and 68 together on the page.
const CheckSpec kLockScale[] = {{1128, 66, true, 1, true}};
const SliderPageSpec kEllipticalPage = {kEllipticalSliders, 4, kLockScale, 1, true,
                                        {1128, LockRule::kSliderPair, 1127, 1136}, nullptr, 0, {}, 1120};

}  // namespace

PluginPage* BMPLinearGradCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kLinearPage); }

HRESULT BMPLinearGradCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  if (BlockPixelCount(block) == 0) return S_OK;
  PaintLinearGradient(block, ReadBands(values_.data()), ParamDouble(values_[66]), ParamDouble(values_[67]),
                      ServerGradientStretch());
  block->mergeCode = kMergeDefault;
  surface->CommitBlock(block, kMergeDefault);
  return S_OK;
}

BMPEllipticalGradCF::BMPEllipticalGradCF(IUnknown* outer) : ColorFilter(outer, kEllipticalGradientDescriptor) {}

PluginPage* BMPEllipticalGradCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kEllipticalPage); }

HRESULT BMPEllipticalGradCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  if (BlockPixelCount(block) == 0) return S_OK;
  PaintEllipticalGradient(block, ReadBands(values_.data()), ParamDouble(values_[67]), ParamDouble(values_[68]),
                          ParamDouble(values_[69]), ParamDouble(values_[70]), ServerGradientStretch());
  block->mergeCode = kMergeDefault;
  surface->CommitBlock(block, kMergeDefault);
  return S_OK;
}
