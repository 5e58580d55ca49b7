// "Flip" and "Mirror": the area turned upside down or left to right about
// the middle of the bounds, blended in by the coverage.
#pragma once

#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"

extern const ColorFilterDescriptor kFlipDescriptor;
extern const ColorFilterDescriptor kMirrorDescriptor;

// v + (s - v) k / 65535, truncated toward zero.
constexpr uint16_t BlendByCoverage(uint16_t v, uint16_t s, uint16_t k) {
  return static_cast<uint16_t>(v + (int64_t{s} - v) * k / 65535);
}

enum class TurnAxis { kRows, kColumns };

template <TurnAxis Axis>
class TurnFilter : public ColorFilter<0> {
 public:
  TurnFilter(IUnknown* outer, const ColorFilterDescriptor& descriptor) : ColorFilter(outer, descriptor) {}
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;
};

class BMPFlipCF final : public TurnFilter<TurnAxis::kRows> {
 public:
  explicit BMPFlipCF(IUnknown* outer) : TurnFilter(outer, kFlipDescriptor) {}
};

class BMPMirrorCF final : public TurnFilter<TurnAxis::kColumns> {
 public:
  explicit BMPMirrorCF(IUnknown* outer) : TurnFilter(outer, kMirrorDescriptor) {}
};
