// Reads BMP files: 1, 4, 8, 16, 24 and 32 bits, uncompressed or run-length
// coded, bottom-up or top-down.
#pragma once

#include <cstdint>

#include "framework/core/io/File.h"
#include "plugins/server/filters/BmpHeaders.h"
#include "plugins/server/objects/SingleImageImport.h"

// Holds one open BMP file together with its size and both headers, which Open fills and the other
// calls rely on. GetImageInfo and ReadPixels each derive the image's description afresh through
// Describe, so no copy of it can go stale; the palette and pixel helpers share the file's position
// and run only inside ReadPixels.
class BMPImport final : public SingleImageImport {
 public:
  static constexpr int32_t kParamCount = 9;

  explicit BMPImport(IUnknown* outer);

  HRESULT Open(const WCHAR* path) override;
  HRESULT Close() override;
  HRESULT GetImageInfo(ImageInfo* info) override;
  HRESULT ReadPixels(IProgressSink* progress, uint32_t frame, uint32_t layer, void* pixels, uint32_t bufferSize,
                     void* palette) override;

 private:
  HRESULT Describe(ImageInfo& info) const;
  HRESULT ReadPalette(uint32_t* palette, uint32_t entries);
  HRESULT ReadRle(IProgressSink* progress, uint8_t* pixels, size_t size, const ImageInfo& info);
  HRESULT ReadRaw(IProgressSink* progress, uint8_t* pixels, size_t size, const ImageInfo& info);

  ParamValue params_[kParamCount];
  File file_;
  int64_t fileSize_ = 0;
  BmpFileHeader fileHeader_{};
  BmpInfoHeader infoHeader_{};
};
