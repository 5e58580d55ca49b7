// "Ripple", "Circular Waves" and "Glass Block": pixels displaced by sums of
// sines of their document position, or of their distance to a centre.
#pragma once

#include "plugins/colorfilters/Distortion.h"
#include "plugins/colorfilters/SliderPage.h"

// These extern declarations matter to the definitions too: a const at namespace scope would
// otherwise be local to its source file.
extern const ColorFilterDescriptor kRippleDescriptor;
extern const ColorFilterDescriptor kCircularWavesDescriptor;
extern const ColorFilterDescriptor kGlassBlockDescriptor;
extern const SliderPageSpec kRipplePage;
extern const SliderPageSpec kGlassBlockPage;
extern const SliderPageSpec kCircularWavesPage;

// p holds the filter's values as doubles, in order.
SourcePoint RippleSource(const RECT& extent, const double p[4], int64_t x, int64_t y);
// Here p[0], p[1], p[2] and p[4] are used as fractions rather than percent, and p[5] and p[6]
// place the centre, 0 and 0 being the middle of the extent.
SourcePoint CircularWavesSource(const RECT& extent, const double p[7], int64_t x, int64_t y);
SourcePoint GlassBlockSource(const RECT& extent, const double p[4], int64_t x, int64_t y);

// The pattern is a template argument, so a concrete filter adds just its descriptor and page.
// Count must cover the highest index Source reads from p, because Apply builds an array of exactly
// that length.
template <size_t Count, SourcePoint (*Source)(const RECT&, const double*, int64_t, int64_t)>
class WaveDistortion : public ColorFilter<Count> {
 public:
  WaveDistortion(IUnknown* outer, const ColorFilterDescriptor& descriptor, const SliderPageSpec& page)
      : ColorFilter<Count>(outer, descriptor), page_(page) {}
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;

 private:
  // Held by reference: the page must outlive the filter, as the namespace-scope constants above
  // do.
  const SliderPageSpec& page_;
};

class BMPRippleCF final : public WaveDistortion<4, &RippleSource> {
 public:
  explicit BMPRippleCF(IUnknown* outer) : WaveDistortion(outer, kRippleDescriptor, kRipplePage) {}
};

class BMPCircularWavesCF final : public WaveDistortion<7, &CircularWavesSource> {
 public:
  explicit BMPCircularWavesCF(IUnknown* outer) : WaveDistortion(outer, kCircularWavesDescriptor, kCircularWavesPage) {}
};

class BMPGlassBlockCF final : public WaveDistortion<4, &GlassBlockSource> {
 public:
  explicit BMPGlassBlockCF(IUnknown* outer) : WaveDistortion(outer, kGlassBlockDescriptor, kGlassBlockPage) {}
};
