// One host pane on a settings page, colour or fill mode, and the four
// colour values red, green, blue, alpha that a colour pane's blue, green,
// red, alpha words become.
#pragma once

#include <cstdint>

#include "pluginhost/contract/IHostUI.h"
#include "plugins/colorfilters/SliderPage.h"

void ColorToValues(const uint16_t colour[4], ParamValue* values);
void ValuesToColor(const ParamValue* values, uint16_t colour[4]);

class HostPane {
 public:
  HostPane(IHostUI* site, const PaneSpec& spec) : site_(site), spec_(spec) {}
  HostPane(const HostPane&) = delete;
  HostPane& operator=(const HostPane&) = delete;
  ~HostPane() { Destroy(); }

  // Made in place of the page's placeholder control; a colour pane starts at the description's colour.
  HRESULT Create(HWND page);
  void Destroy();
  bool Exists() const { return colour_ != nullptr || fillMode_ != nullptr; }
  bool IsFrom(UINT_PTR controlId) const;
  // The pane's values from paramIndex on.
  HRESULT Save(ParamValue* values) const;
  HRESULT Load(const ParamValue* values);

 private:
  IHostUI* site_;
  const PaneSpec& spec_;
  ColorOpacityPane* colour_ = nullptr;
  FillModePane* fillMode_ = nullptr;
};
