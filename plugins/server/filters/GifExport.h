// Writes GIF files: GIF87a stills with one global table, GIF89a animations
// of changed rectangles. The file is built in memory, written beside the
// target and renamed over it only when whole.
#pragma once

#include <vector>

#include "plugins/server/filters/ExportTarget.h"
#include "plugins/server/objects/ExportFilterBase.h"

class GIFExport final : public ExportFilterBase {
 public:
  static constexpr int32_t kParamCount = 13;
  static constexpr int32_t kParamGif89a = 8;
  static constexpr int32_t kParamInterlaced = 9;
  static constexpr int32_t kParamLoopForever = 10;
  static constexpr int32_t kParamPlays = 11;
  static constexpr int32_t kParamNetscape = 12;

  explicit GIFExport(IUnknown* outer);
  ~GIFExport() override;

  HRESULT Close() override;
  HRESULT Open(IDocumentSource* source, const WCHAR* path) override;
  HRESULT Write(IDocumentSource* source) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;

 private:
  HRESULT WriteStill(IDocumentSource* source, const ImageInfo& info, std::vector<uint8_t>& out);

  ParamValue params_[kParamCount];
  ExportTarget target_;
};
