// Clock, Slats and Wipe: the end frame is uncovered behind a moving edge
// (a turning hand, parallel bands, one straight edge), the pixels on the
// edge mixed from both frames.
#pragma once

#include "plugins/tools/transitions/TransitionBase.h"

class TRNClock final : public TransitionBase {
 public:
  static constexpr int32_t kParamCount = 3;
  explicit TRNClock(IUnknown* outer);
  HRESULT Render(ITransitionHost* host, float t, float scale, int32_t index, int32_t count, int32_t width,
                 int32_t height, CellHandle start, CellHandle end, CellHandle out) override;

 private:
  PluginPage* MakePage(IHostUI* site) override;
  ParamValue params_[kParamCount];
};

class TRNSlats final : public TransitionBase {
 public:
  static constexpr int32_t kParamCount = 3;
  // The page's range of slats; stored counts are held to it.
  static constexpr int32_t kMinSlats = 2;
  static constexpr int32_t kMaxSlats = 100;
  explicit TRNSlats(IUnknown* outer);
  HRESULT Render(ITransitionHost* host, float t, float scale, int32_t index, int32_t count, int32_t width,
                 int32_t height, CellHandle start, CellHandle end, CellHandle out) override;

 private:
  PluginPage* MakePage(IHostUI* site) override;
  ParamValue params_[kParamCount];
};

class TRNWipe final : public TransitionBase {
 public:
  static constexpr int32_t kParamCount = 2;
  explicit TRNWipe(IUnknown* outer);
  HRESULT Render(ITransitionHost* host, float t, float scale, int32_t index, int32_t count, int32_t width,
                 int32_t height, CellHandle start, CellHandle end, CellHandle out) override;

 private:
  PluginPage* MakePage(IHostUI* site) override;
  ParamValue params_[kParamCount];
};
