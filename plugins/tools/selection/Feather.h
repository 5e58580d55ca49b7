// Feather: the mask blurred by a bell of 2 x Amount + 1 taps, along rows and
// then along columns.
#pragma once

#include <cstdint>

#include "plugins/tools/selection/MaskAccess.h"
#include "plugins/tools/selection/SelectionFilterBase.h"

// The bell's weights m[0..2A], computed into weights; answers their sum.
uint32_t FeatherKernel(int64_t amount, uint8_t* weights);

// The modifier's work on a selection within its bounds; also what the benchmark drives.
HRESULT ApplyFeather(const SelectionTarget& target, int32_t storedAmount);

class SELFeather final : public SelectionFilterBase {
 public:
  explicit SELFeather(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface) override;

 private:
  PluginPage* MakePage(IHostUI* site) override;
};
