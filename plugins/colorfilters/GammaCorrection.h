// "Gamma Correction": a power curve of its own for each of red, green and
// blue, each held as a table rebuilt only when its value changes.
#pragma once

#include <cstdint>

#include "plugins/colorfilters/ColorFilter.h"

extern const ColorFilterDescriptor kGammaDescriptor;

// table[i] = trunc(65535 (i / 65535)^(1 / gamma)); a gamma that makes the
// power undefined gives defined entries (NaN as 0).
void BuildGammaTable(uint16_t* table, double gamma);

class BMPGammaCF final : public ColorFilter<4> {
 public:
  explicit BMPGammaCF(IUnknown* outer);
  ~BMPGammaCF() override;
  HRESULT DestroyPage() override;
  HRESULT Apply(IDrawSurface* surface, FilterBlock* block, uint32_t role) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;

 private:
  void FreeTables();

  // Red, green, blue.
  uint16_t* tables_[3] = {};
  int32_t built_[3] = {};
};
