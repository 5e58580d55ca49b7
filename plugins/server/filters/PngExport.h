// Writes PNG files through libpng: palette, RGB and RGBA images at the
// highest compression, optionally interlaced.
#pragma once

#include <cstdio>

#include "plugins/server/objects/ExportFilterBase.h"

class PNGExport final : public ExportFilterBase {
 public:
  static constexpr int32_t kParamCount = 9;
  static constexpr int32_t kParamInterlace = 8;
  static constexpr int kNonInterlacedButton = 1192;
  static constexpr int kInterlacedButton = 1193;

  explicit PNGExport(IUnknown* outer);
  ~PNGExport() override;

  HRESULT Close() override;
  HRESULT Open(IDocumentSource* source, const WCHAR* path) override;
  HRESULT Write(IDocumentSource* source) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;

 private:
  ParamValue params_[kParamCount];
  FILE* stream_ = nullptr;
};
