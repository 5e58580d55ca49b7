/*
 * Applies a separate power curve to red, green and blue through lookup tables of 65536 entries.
 * Apply brings stale tables up to date, then maps the block's pixels from the source. The tables
 * outlive a call, and are released by DestroyPage or the destructor.
 */
#include "plugins/colorfilters/GammaCorrection.h"

#include <cmath>

#include "pluginhost/contract/PluginCategory.h"
#include "plugins/colorfilters/BrightnessContrast.h"
#include "plugins/colorfilters/CurveTable.h"
#include "plugins/colorfilters/ParamRead.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/colorfilters/SliderPage.h"
#include "plugins/colorfilters/SourceRead.h"

const ColorFilterDescriptor kGammaDescriptor =
    ColorFilterRow(kCategoryOutline | kCategoryFill | kCategoryColorAdjustment, 79, 120, 152, 4);

void BuildGammaTable(uint16_t* table, double gamma) {
  const double e = 1.0 / gamma;
  const double k = 1.0 / std::pow(65535.0, e);
  // The factor k brings the top entry back to full scale. At gamma 2, entry 16384 becomes about
  // 32767.75 and is stored as 32767.
  for (int i = 0; i < 65536; ++i) table[i] = TruncToChannel((std::pow(i, e) * k) * 65535.0);
}

BMPGammaCF::BMPGammaCF(IUnknown* outer) : ColorFilter(outer, kGammaDescriptor) {}

BMPGammaCF::~BMPGammaCF() { FreeTables(); }

void BMPGammaCF::FreeTables() {
  // The loop variable is a reference, so FreeCurve is handed the member itself, not a copy.
  for (uint16_t*& table : tables_) FreeCurve(table);
}

HRESULT BMPGammaCF::DestroyPage() {
  FreeTables();
  return ColorFilterBase::DestroyPage();
}

namespace {

// Gamma x 100 on each slider, shown as the gamma itself.
const SliderSpec kGammaSliders[] = {
    {1062, 1063, 100, 20, 500, 20, 1, 0.01, 0.0, 0x20001, 2, 0, false, 1.0, 1.0, 20, 500},
    {1064, 1065, 100, 20, 500, 20, 1, 0.01, 0.0, 0x20001, 2, 1, false, 1.0, 1.0, 20, 500},
    {1068, 1069, 100, 20, 500, 20, 1, 0.01, 0.0, 0x20001, 2, 2, false, 1.0, 1.0, 20, 500},
};
const CheckSpec kGammaChecks[] = {{1066, 3, false}};
const SliderPageSpec kGammaPage = {kGammaSliders, 3, kGammaChecks, 1, true, {1066, LockRule::kAllSliders}};

}  // namespace

PluginPage* BMPGammaCF::MakePage(IHostUI* site) { return MakeSliderPage(site, kGammaPage); }

HRESULT BMPGammaCF::Apply(IDrawSurface* surface, FilterBlock* block, uint32_t) {
  if (!UsableArguments(surface, block)) return E_INVALIDARG;
  for (int channel = 0; channel < 3; ++channel) {
    const int32_t value = ParamInt(values_[channel]);
    // A missing table is rebuilt even for an unchanged value, since built_ starts at 0 and is not
    // reset when tables are freed.
    if (tables_[channel] != nullptr && value == built_[channel]) continue;
    built_[channel] = value;
    // Values are hundredths, so 220 builds the curve for gamma 2.2.
    if (RenewCurve(tables_[channel]) != nullptr) BuildGammaTable(tables_[channel], value * 0.01);
  }
  for (const uint16_t* table : tables_) {
    if (table == nullptr) return E_FAIL;
  }
  return FilterFromSource(surface, block, block->area, kMergeColorOnly, [&](const uint16_t* source) {
    // The tables are held red first but passed in reverse, to match pixels that store blue first.
    MapCoveredChannels(BlockPixels(block), source, BlockPixelCount(block), tables_[2], tables_[1], tables_[0]);
  });
}
