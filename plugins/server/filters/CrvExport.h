// Writes native CRV documents. The container is finished inside Write, so
// a full disk is reported there, before the host moves the file into place.
#pragma once

#include "plugins/server/filters/CrvChunkFile.h"
#include "plugins/server/objects/ExportFilterBase.h"

class CRVExport final : public ExportFilterBase {
 public:
  static constexpr int32_t kParamCount = 8;

  explicit CRVExport(IUnknown* outer);

  HRESULT Close() override;
  HRESULT Open(IDocumentSource* source, const WCHAR* path) override;
  HRESULT Write(IDocumentSource* source) override;

 protected:
  PluginPage* MakePage(IHostUI* site) override;

 private:
  HRESULT WriteCells(IDocumentSource* source, const ImageInfo& info, uint32_t format, uint32_t cellSize);

  ParamValue params_[kParamCount];
  CrvChunkFile file_;
};
