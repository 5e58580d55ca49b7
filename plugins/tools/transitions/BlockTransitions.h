// Fade, Dissolve and Mosaic: the end frame replaces the start frame all at
// once by weight, or block by block in a fixed pseudo-random order.
#pragma once

#include "plugins/tools/transitions/TransitionBase.h"

class TRNFade final : public TransitionBase {
 public:
  explicit TRNFade(IUnknown* outer);
  HRESULT Render(ITransitionHost* host, float t, float scale, int32_t index, int32_t count, int32_t width,
                 int32_t height, CellHandle start, CellHandle end, CellHandle out) override;

 private:
  PluginPage* MakePage(IHostUI* site) override;
};

class TRNDissolve final : public TransitionBase {
 public:
  static constexpr int32_t kParamCount = 2;
  explicit TRNDissolve(IUnknown* outer);
  HRESULT Render(ITransitionHost* host, float t, float scale, int32_t index, int32_t count, int32_t width,
                 int32_t height, CellHandle start, CellHandle end, CellHandle out) override;

 private:
  PluginPage* MakePage(IHostUI* site) override;
  ParamValue params_[kParamCount];
};

class TRNMosaic final : public TransitionBase {
 public:
  static constexpr int32_t kParamCount = 2;
  // The most tiles the page offers each way; stored counts are held to 1..this.
  static constexpr int32_t kMaxTiles = 4000;
  explicit TRNMosaic(IUnknown* outer);
  HRESULT Render(ITransitionHost* host, float t, float scale, int32_t index, int32_t count, int32_t width,
                 int32_t height, CellHandle start, CellHandle end, CellHandle out) override;

 private:
  PluginPage* MakePage(IHostUI* site) override;
  ParamValue params_[kParamCount];
};
