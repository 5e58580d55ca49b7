// Reads Photoshop documents: each layer arrives as a full-size 32-bit or
// 64-bit picture, transparent outside the layer's rectangle; a file without
// layers gives its merged image as the one layer. The file is read into
// memory at Open and indexed there.
#pragma once

#include <cstdint>
#include <vector>

#include "plugins/server/filters/PsdFileIndex.h"
#include "plugins/server/objects/SingleImageImport.h"

class PSDImport final : public SingleImageImport {
 public:
  explicit PSDImport(IUnknown* outer);

  HRESULT Open(const WCHAR* path) override;
  HRESULT Close() override;
  HRESULT GetImageInfo(ImageInfo* info) override;
  HRESULT ReadPixels(IProgressSink* progress, uint32_t frame, uint32_t layer, void* pixels, uint32_t bufferSize,
                     void* palette) override;

 private:
  HRESULT Describe(ImageInfo& info) const;
  void FillPalette(uint32_t* palette) const;

  std::vector<uint8_t> bytes_;
  PsdFileIndex index_;
};
