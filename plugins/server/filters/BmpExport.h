// Writes single-image BMP files at 1, 4, 8, 16, 24 or 32 bits, the 4- and
// 8-bit ones optionally run-length coded.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/io/File.h"
#include "plugins/server/objects/ExportFilterBase.h"

class BMPExport final : public ExportFilterBase {
 public:
  static constexpr int32_t kParamCount = 9;
  static constexpr int32_t kParamRle = 8;
  // The buttons of page 145.
  static constexpr int kRgbButton = 1158;
  static constexpr int kRleButton = 1159;

  explicit BMPExport(IUnknown* outer);

  HRESULT Close() override;
  HRESULT Open(IDocumentSource* source, const WCHAR* path) override;
  HRESULT Write(IDocumentSource* source) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;

 private:
  HRESULT WriteBlocks(IDocumentSource* source, const uint8_t* data, size_t size, bool coded);

  ParamValue params_[kParamCount];
  File file_;
};
