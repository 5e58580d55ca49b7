// The Gaussian blur engine and its two filters, "Gaussian Blur" and "Blur".
// Colour is weighted by alpha, so clear pixels lend no colour; the alpha is
// blurred itself; pixels without coverage come back as they were.
#pragma once

#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"

extern const ColorFilterDescriptor kGaussianBlurDescriptor;
extern const ColorFilterDescriptor kBlurDescriptor;

// The kernel width c of an amount at a view scale. A width of 0 (or one no
// number can hold) is no blur: the centre weight alone, as amount 1 gives.
double GaussianWidth(int32_t amount, double scale);
// The half-width m of the kernel for width c: trunc(c) + 4.
int64_t GaussianMargin(double width);
// Weight i of the 2m + 1 taps.
uint8_t GaussianWeight(double width, int64_t tap, int64_t margin);

// Blurs the block and commits it with 1000; S_OK, or the failure of a read,
// an allocation or a progress report (then nothing is committed).
HRESULT GaussianBlurBlock(IDrawSurface* surface, FilterBlock* block, int32_t amount, bool reportProgress);

// floor(p / 255) for p up to 255 x 255.
constexpr uint32_t Div255(uint32_t p) { return (p + 1 + (p >> 8)) >> 8; }

class BMPGaussianBlurCF final : public ColorFilter<1> {
 public:
  explicit BMPGaussianBlurCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};

class BMPSmudgeCF final : public ColorFilter<1> {
 public:
  explicit BMPSmudgeCF(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};
