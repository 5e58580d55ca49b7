// Reads JPEG files through libjpeg: grey images as 8-bit indices over a grey
// palette, colour images as 24-bit pixels. The decompression object made at
// Open stays until Close; each ReadPixels decodes again from the start.
#pragma once

#include <cstdint>

// The platform's TRUE and FALSE come before libjpeg's macros of the same names.
#include "plugins/server/objects/SingleImageImport.h"

#include "framework/core/io/DataStream.h"
#include "framework/core/io/JpegErrorManager.h"

class JPGImport final : public SingleImageImport {
 public:
  static constexpr int32_t kParamCount = 10;

  explicit JPGImport(IUnknown* outer);
  ~JPGImport() override;

  HRESULT Open(const WCHAR* path) override;
  HRESULT Close() override;
  HRESULT GetImageInfo(ImageInfo* info) override;
  HRESULT ReadPixels(IProgressSink* progress, uint32_t frame, uint32_t layer, void* pixels, uint32_t bufferSize,
                     void* palette) override;

 private:
  HRESULT Describe(ImageInfo& info) const;
  bool FinishDecompress();

  ParamValue params_[kParamCount];
  DataStream* stream_ = nullptr;
  jpeg_decompress_struct codec_{};
  JpegErrorManager errors_{};
  bool created_ = false;
};
