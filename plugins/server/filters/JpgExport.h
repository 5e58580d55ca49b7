// Writes JPEG files through libjpeg: the merged first frame as 3-component
// colour at the chosen quality, sequential or progressive. The file goes to
// a temporary file beside the target and replaces it only when whole.
#pragma once

// The platform's TRUE and FALSE come before libjpeg's macros of the same names.
#include "plugins/server/objects/ExportFilterBase.h"

#include <vector>

#include "framework/core/io/DataStream.h"
#include "framework/core/io/JpegErrorManager.h"
#include "plugins/server/filters/ExportTarget.h"

class JPGExport final : public ExportFilterBase {
 public:
  static constexpr int32_t kParamCount = 10;
  static constexpr int32_t kParamJpegQuality = 8;
  static constexpr int32_t kParamProgressive = 9;

  explicit JPGExport(IUnknown* outer);
  ~JPGExport() override;

  HRESULT Close() override;
  HRESULT Open(IDocumentSource* source, const WCHAR* path) override;
  HRESULT Write(IDocumentSource* source) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;

 private:
  void CloseCodec();

  ParamValue params_[kParamCount];
  ExportTarget target_;
  DataStream* stream_ = nullptr;
  jpeg_compress_struct codec_{};
  JpegErrorManager errors_{};
  bool created_ = false;
  std::vector<uint8_t> pixels_;
};
