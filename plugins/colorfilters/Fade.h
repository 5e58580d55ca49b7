// "Fade": pixels fade towards transparency, a given colour or the host's
// background colour, by an amount from 0 to 1.
#pragma once

#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"

extern const ColorFilterDescriptor kFadeDescriptor;

enum FadeMode : int32_t {
  kFadeToTransparent = 0,
  kFadeToColor = 2,
  kFadeToBackground = 3,
};

// keep = (1 - amount) x 65535, 0..65535.
uint32_t FadeKeep(double amount);
void FadeAlpha(uint16_t* block, const uint16_t* source, int64_t n, uint32_t keep);
// c in channel order blue, green, red, alpha.
void FadeToColor(uint16_t* block, const uint16_t* source, int64_t n, uint32_t keep, const uint16_t c[4]);
// The plain definitions the two keep to.
void FadeAlphaPlain(uint16_t* block, const uint16_t* source, int64_t n, uint32_t keep);
void FadeToColorPlain(uint16_t* block, const uint16_t* source, int64_t n, uint32_t keep, const uint16_t c[4]);

class BMPFadeCF final : public ColorFilter<6> {
 public:
  explicit BMPFadeCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};
