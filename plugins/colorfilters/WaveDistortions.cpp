/*
 * Computes, for a pixel's document position, the place in the source image its colour comes from,
 * for three wave patterns. Apply turns the stored values into doubles and gives DisplaceBlock a
 * callback that runs the pattern's source function for the positions it is asked about. The
 * functions hold no state and return points relative to the extent's top left corner. The extent
 * is the block's bounds, not its area, so separately computed blocks of one picture fit together.
 */
#include "plugins/colorfilters/WaveDistortions.h"

#include <cmath>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/ParamRead.h"

constexpr uint32_t kWaveCategories = kCategoryFill | kCategoryDeformation;
// The last argument is the filter's value count, 4, 7 and 4 here. It has to agree with the rows of
// the slider table, the count in the page below and the Count of the template instance.
const ColorFilterDescriptor kRippleDescriptor = ColorFilterRow(kWaveCategories, 148, 159, 161, 4);
const ColorFilterDescriptor kCircularWavesDescriptor = ColorFilterRow(kWaveCategories, 153, 153, 169, 7);
const ColorFilterDescriptor kGlassBlockDescriptor = ColorFilterRow(kWaveCategories, 152, 155, 171, 4);

namespace {

const SliderSpec kRippleSliders[] = {
    {1051, 1053, 30, 0, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 0, true, 1.0, 1.0, 0.0, 100.0},
    {1052, 1054, 80, 0, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 1, true, 1.0, 1.0, 0.0, 100.0},
    {1055, 1056, 0, -100, 100, 10, 1, 0.01, 0.0, 0x20001, 2, 2, true, 1.0, 1.0, -100.0, 100.0},
    {1057, 1058, 0, -100, 100, 10, 1, 0.01, 0.0, 0x20001, 2, 3, true, 1.0, 1.0, -100.0, 100.0},
};
const SliderSpec kGlassBlockSliders[] = {
    {1244, 1245, 30, 0, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 0, true, 1.0, 1.0, 0.0, 100.0},
    {1247, 1248, 30, 0, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 1, true, 1.0, 1.0, 0.0, 100.0},
    {1250, 1251, 0, -100, 100, 10, 1, 0.01, 0.0, 0x20001, 2, 2, true, 1.0, 1.0, -100.0, 100.0},
    {1253, 1254, 0, -100, 100, 10, 1, 0.01, 0.0, 0x20001, 2, 3, true, 1.0, 1.0, -100.0, 100.0},
};
// Percent, hundredths and tenths of a degree (the sign in the ANSI code page).
const SliderSpec kCircularWavesSliders[] = {
    {1256, 1257, 50, 0, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 0, true, 0.01, 100, 0.0, 1.0, true},
    {1142, 1143, 50, 0, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 1, true, 0.01, 100, 0.0, 1.0, true},
    {1145, 1146, 0, 0, 100, 10, 1, 0.01, 0.0, 0x20001, 2, 2, true, 0.01, 100, 0.0, 1.0, true},
    {1148, 1149, 0, 0, 3600, 10, 1, 1.0, 0.0, 0, 0, 3, true, 0.01, 100, 0.0, 36.0, true, 0, "\xB0"},
    {1151, 1152, 0, 0, 100, 10, 1, 1.0, 0.0, 0x2000000, 0, 4, true, 0.01, 100, 0.0, 1.0, true},
    {1160, 1161, 0, -200, 200, 10, 1, 0.01, 0.0, 0x20001, 2, 5, true, 0.01, 100, -1.0, 1.0, true},
    {1163, 1164, 0, -200, 200, 10, 1, 0.01, 0.0, 0x20001, 2, 6, true, 0.01, 100, -1.0, 1.0, true},
};

}  // namespace

const SliderPageSpec kRipplePage = {kRippleSliders, 4, nullptr, 0, true};
const SliderPageSpec kGlassBlockPage = {kGlassBlockSliders, 4, nullptr, 0, true};
const SliderPageSpec kCircularWavesPage = {kCircularWavesSliders, 7, nullptr, 0, true};

namespace {

// 4 x 3.141593: a phase value of 100 is two full periods.
constexpr double kTwoPeriods = 12.566372;

}  // namespace

// A size near 104.88 makes k 0 and the positions infinite or NaN; the
// displacement then takes each pixel's own position.
SourcePoint RippleSource(const RECT& extent, const double p[4], int64_t x, int64_t y) {
  const double m = p[0] * 0.05;
  const double t = p[1] * 0.01;
  // k scales the frequency and divides the displacement, so a larger p[1] gives longer and
  // stronger waves. With p[0] 30 and p[1] 80, m is 1.5 and k 0.46; five terms of at most 1 then
  // move a pixel by up to 5 x 1.5 / 0.46, about 16.3 pixels, on an axis.
  const double k = 1.1 - t * t;
  const double a = (p[2] * 0.01) * kTwoPeriods;
  const double b = (p[3] * -0.01) * kTwoPeriods;
  const double xd = double(x), yd = double(y);
  const double yk = (-yd) * k;
  const double h1 = std::sin(((yk * 0.3) * 4.6) + b);
  const double h2 = std::sin(((yk * 0.6) * 4.6) + b);
  const double s = (-xd) * k;
  const double pp = (xd - yd) * k;
  const double q = (yd - xd) * k;
  const double r = (-(xd + yd)) * k;
  const double vertical = std::sin(((s * 0.3) * 4.6) + a) + std::sin(((s * 0.6) * 4.6) + a) +
                          std::cos(((pp * 0.6) * 0.8) + a) + std::sin((r * 0.8) + a) + std::sin((q * 1.1) + a);
  const double horizontal = std::cos(((q * 0.7) * 1.2) + b) + std::sin((r * 0.9) + b) + std::sin(pp + b) + h2 + h1;
  // The sines use document positions, while the result is counted from the extent's corner. With
  // p[0] at 0 the first term vanishes and the pixel maps to itself.
  return {(horizontal * m) / k + double(x - extent.left), (vertical * m) / k + double(y - extent.top)};
}

SourcePoint CircularWavesSource(const RECT& extent, const double p[7], int64_t x, int64_t y) {
  constexpr double kFar = 1 << 30;
  const double w = double(RectWidth(extent));
  const double h = double(RectHeight(extent));
  // Offsets of -1 to 1 span the extent, and a positive p[6] moves the centre up. An extent 200
  // wide from 0 with p[5] 0 gives 100. The clamp keeps huge stored offsets from overflowing the
  // squared distances below, for ordinary pixel positions.
  const int64_t cx = TruncClamped(((p[5] + 1) * 0.5) * w + extent.left, -kFar, kFar);
  const int64_t cy = TruncClamped(((1 - p[6]) * 0.5) * h + extent.top, -kFar, kFar);
  const double m = p[0] * 20.0;
  const double k = 1.1 - p[1] * p[1];
  const double g = p[2] * p[2];
  const double q = p[3] * -0.017453294444444444;
  const double start = (w > h ? w : h) * p[4];
  const int64_t dx = x - cx;
  const int64_t dy = y - cy;
  // The small addend keeps d above 0 at the centre, where the result divides by it; dx and dy are
  // 0 there, so the centre stays in place.
  const double d = std::sqrt(double(dx * dx + dy * dy)) + 0.000001;
  double wave = std::sin(d * k + q * 31.41593) * m;
  if (d >= start) {
    // Beyond start the wave decays with distance. A p[2] of 0.1 makes g 0.01, so 100 pixels past
    // start the amplitude is halved.
    wave = wave / (1 + (d - start) * g);
  } else {
    // Inside start the wave is faded out within a tenth of a pixel: with start 20, d 19.95 gives a
    // ramp of 0.5, and 19.9 or less gives 0. Without it the still disc would meet the waves in a
    // hard step.
    const double ramp = ((d - start) + 0.1) * 10;
    wave = wave * (ramp < 0 ? 0 : ramp);
  }
  return {(double(dx) * wave) / d + double(x - extent.left), (double(dy) * wave) / d + double(y - extent.top)};
}

SourcePoint GlassBlockSource(const RECT& extent, const double p[4], int64_t x, int64_t y) {
  const double m = p[0] * 0.2;
  const double t = p[1] * 0.01;
  const double k = 1.1 - t * t;
  const double a = (p[2] * 0.01) * kTwoPeriods;
  const double b = (p[3] * -0.01) * kTwoPeriods;
  const double xd = double(x), yd = double(y);
  const double diagonal = ((-(xd + yd)) * k) * 0.8;
  // The diagonal term is shared by both axes, apart from the phase. The other term has opposite
  // signs inside the sine, so with equal phases the axes are pushed apart. Defaults aside, p[0] 30
  // and p[1] 30 make m 6 and k 1.01, a shift of at most about 11.9 pixels an axis.
  const double sy = ((std::sin((((yd - xd) * k) * 1.1) + a) + std::sin(a + diagonal)) * m) / k + double(y - extent.top);
  const double sx = ((std::sin((((xd - yd) * k) * 1.1) + b) + std::sin(b + diagonal)) * m) / k + double(x - extent.left);
  return {sx, sy};
}

template <size_t Count, SourcePoint (*Source)(const RECT&, const double*, int64_t, int64_t)>
PluginPage* WaveDistortion<Count, Source>::MakePage(IHostUI* site) {
  return MakeSliderPage(site, page_);
}

template <size_t Count, SourcePoint (*Source)(const RECT&, const double*, int64_t, int64_t)>
HRESULT WaveDistortion<Count, Source>::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  double p[Count];
  // Converted once a block, so the callback reads plain doubles for its pixels.
  for (size_t n = 0; n < Count; ++n) p[n] = ParamDouble(this->values_[n]);
  const RECT extent = block->bounds;
  return DisplaceBlock(surface, block, [&](int64_t x, int64_t y) { return Source(extent, p, x, y); });
}

// The member bodies live in this source file, so an instance used by the header's classes must be
// listed here; a new pattern without its line would fail to link.
template class WaveDistortion<4, &RippleSource>;
template class WaveDistortion<7, &CircularWavesSource>;
template class WaveDistortion<4, &GlassBlockSource>;
