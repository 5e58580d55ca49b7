// Adapt To Image and Change Opacity: every coverage scaled by the image's
// alpha or brightness, or by a percentage. Neither ever raises a coverage
// above what the factor allows.
#pragma once

#include "plugins/tools/selection/MaskAccess.h"
#include "plugins/tools/selection/SelectionFilterBase.h"

class SELMap final : public SelectionFilterBase {
 public:
  static constexpr int32_t kTransparency = 0;
  static constexpr int32_t kIntensity = 1;
  static constexpr int kGroupBox = 1297;
  static constexpr int kTransparencyButton = 1206;
  static constexpr int kIntensityButton = 1207;

  explicit SELMap(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface) override;

 private:
  PluginPage* MakePage(IHostUI* site) override;
  HRESULT Remap(IDrawSurface* surface, const SelectionTarget& target) const;
};

class SELOpacity final : public SelectionFilterBase {
 public:
  explicit SELOpacity(IUnknown* outer);
  HRESULT Apply(IDrawSurface* surface) override;

 private:
  PluginPage* MakePage(IHostUI* site) override;
  HRESULT Scale(const SelectionTarget& target) const;
};
