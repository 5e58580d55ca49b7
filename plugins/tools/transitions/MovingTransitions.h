// Slide and Wave: the end (or start) frame moves, copied with 16-bit
// channels and composited over the output by the host.
#pragma once

#include "plugins/tools/transitions/TransitionBase.h"

class TRNSlide final : public TransitionBase {
 public:
  static constexpr int32_t kParamCount = 2;
  explicit TRNSlide(IUnknown* outer);
  HRESULT Render(ITransitionHost* host, float t, float scale, int32_t index, int32_t count, int32_t width,
                 int32_t height, CellHandle start, CellHandle end, CellHandle out) override;

 private:
  PluginPage* MakePage(IHostUI* site) override;
  ParamValue params_[kParamCount];
};

// The full displacement of a frame of width x height sliding at the angle
// (degrees, 0..360): the vector that just moves it off its own rectangle.
struct SlideOffset {
  int32_t g;
  int32_t h;
};
SlideOffset FullSlideOffset(double degrees, int32_t width, int32_t height);

class TRNWave final : public TransitionBase {
 public:
  static constexpr int32_t kParamCount = 4;
  explicit TRNWave(IUnknown* outer);
  HRESULT Render(ITransitionHost* host, float t, float scale, int32_t index, int32_t count, int32_t width,
                 int32_t height, CellHandle start, CellHandle end, CellHandle out) override;

 private:
  PluginPage* MakePage(IHostUI* site) override;
  ParamValue params_[kParamCount];
};
