// Contract and Expand: every coverage becomes the minimum (Contract) or the
// maximum (Expand) of the mask under a disc of radius Amount.
#pragma once

#include "plugins/tools/selection/MaskAccess.h"
#include "plugins/tools/selection/SelectionFilterBase.h"

// The modifiers' work on a selection within its bounds; also what the benchmark drives.
HRESULT ApplyDiscMorphology(const SelectionTarget& target, int32_t storedAmount, bool expand);

class SELContract final : public SelectionFilterBase {
 public:
  explicit SELContract(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface) override;

 private:
  PluginPage* MakePage(IHostUI* site) override;
};

class SELExpand final : public SelectionFilterBase {
 public:
  explicit SELExpand(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface) override;

 private:
  PluginPage* MakePage(IHostUI* site) override;
};
