/*
 * Bends the three colour channels through one straight-line curve whose offset comes from
 * brightness and whose slope comes from contrast. Apply turns the two stored values into integers,
 * rebuilds the 65536-entry table only when they differ from those it was built for, and lets
 * FilterFromSource hand the source pixels to MapCoveredChannels. The table belongs to the filter
 * object and is released with the settings page or in the destructor.
 */
#include "plugins/colorfilters/BrightnessContrast.h"

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/CurveTable.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SourceRead.h"
#include "plugins/colorfilters/SliderPage.h"

const ColorFilterDescriptor kBrightnessContrastDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryColorAdjustment, 60, 114, 135, 2);

void BuildBrightnessContrastTable(uint16_t* table, int32_t b, int32_t c) {
  // Contrast 50 gives slope 1, and the right-hand branch starts from almost the same value, so the
  // two meet. At 100 the small addend keeps the divisor from being zero and the slope is 1000000,
  // nearly a step.
  const double slope = c <= 50 ? c * 0.02 : 1.0 / ((100 - c) * 0.02 + 0.000001);
  // 32-bit arithmetic as the curve was defined; stored values beyond the range wrap, never overflow.
  const int32_t offset = static_cast<int32_t>(static_cast<int64_t>(b) * 65535 / 100);
  // The line passes through (pivot, offset): brightness 50 gives offset 32767 and pivot 32768, so
  // entry 32768 gets 32767. The first loop fills downward from there, the second upward.
  const int64_t pivot = 65535 - int64_t{offset};
  // Indices wrap at 65536 and a later write wins, so only the last 65536 of
  // each run can show; stored values far outside the range stay cheap.
  for (int64_t k = pivot > 65535 ? pivot - 65535 : 0; pivot - k >= 0; ++k) {
    const double v = offset - k * slope;
    table[(pivot - k) & 0xFFFF] = TruncToChannel(v);
  }
  for (int64_t i = pivot < 0 ? 0 : pivot; i <= 65535; ++i) {
    const double v = offset + (i - pivot) * slope;
    table[i & 0xFFFF] = TruncToChannel(v);
  }
}

void MapCoveredChannels(uint16_t* block, const uint16_t* source, int64_t n, const uint16_t* blue,
                        const uint16_t* green, const uint16_t* red) {
  for (int64_t p = 0; p < n; ++p, block += 4, source += 4) {
    // Coverage is the block's own fourth channel, not the source's.
    if (block[3] == 0) continue;
    block[2] = red[source[2]];
    block[1] = green[source[1]];
    block[0] = blue[source[0]];
  }
}

BMPBrConCF::BMPBrConCF(IUnknown* outer) : ColorFilter(outer, kBrightnessContrastDescriptor) {}

BMPBrConCF::~BMPBrConCF() { FreeCurve(table_); }

HRESULT BMPBrConCF::DestroyPage() {
  FreeCurve(table_);
  return ColorFilterBase::DestroyPage();
}

namespace {

const SliderSpec kBrConSliders[] = {
    {1051, 1053, 50, 0, 100, 10, 1, 2.0, -100.0, 0x2000000, 0, 0, false, 1.0, 1.0, 0, 100},
    {1052, 1054, 50, 0, 100, 10, 1, 2.0, -100.0, 0x2000000, 0, 1, false, 1.0, 1.0, 0, 100},
};
const SliderPageSpec kBrConPage = {kBrConSliders, 2, nullptr, 0, true};

}  // namespace

PluginPage* BMPBrConCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kBrConPage); }

HRESULT BMPBrConCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  const int32_t b = ParamInt(values_[0]);
  const int32_t c = ParamInt(values_[1]);
  // The null test makes the first call build even for b = 0 and c = 0, which equal the starting
  // built values.
  if (table_ == nullptr || b != builtBrightness_ || c != builtContrast_) {
    builtBrightness_ = b;
    builtContrast_ = c;
    if (RenewCurve(table_) != nullptr) BuildBrightnessContrastTable(table_, b, c);
  }
  if (table_ == nullptr) return E_FAIL;
  return FilterFromSource(surface, block, block->area, kMergeColorOnly, [&](const uint16_t* source) {
    MapCoveredChannels(BlockPixels(block), source, BlockPixelCount(block), table_, table_, table_);
  });
}
