// Reads native CRV documents: every frame and layer with its attributes.
#pragma once

#include "plugins/server/filters/CrvChunkFile.h"
#include "plugins/server/filters/CrvRecords.h"
#include "plugins/server/objects/ImportFilterBase.h"

// Keeps the chunk file open and its checked image record in memory between Open and Close, so that
// the Get calls and ReadPixels can be made in any order once Open has succeeded.
class CRVImport final : public ImportFilterBase {
 public:
  static constexpr int32_t kParamCount = 8;

  explicit CRVImport(IUnknown* outer);

  HRESULT Open(const WCHAR* path) override;
  HRESULT Close() override;
  HRESULT GetDocKind(uint32_t* kind) override;
  HRESULT GetImageInfo(ImageInfo* info) override;
  HRESULT GetFrameInfo(uint32_t index, FrameInfo* info) override;
  HRESULT GetLayerInfo(uint32_t index, LayerInfo* info) override;
  HRESULT ReadPixels(IProgressSink* progress, uint32_t frame, uint32_t layer, void* pixels, uint32_t bufferSize,
                     void* palette) override;

 private:
  bool ImageRecordIsSound() const;

  // Handed to the base by the constructor; GetImageInfo sets it from the file's pixel format.
  ParamValue params_[kParamCount];
  CrvChunkFile file_;
  CrvImageRecord image_{};
};
