// Reads FLI and FLC animations as 8-bit animation documents. The host asks
// for frames in any order, so every KeyFrameDelta-th decoded frame goes with
// its palette into a cache file in the process's temporary folder, and a
// frame decodes forward from the nearest stored key frame below it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/io/File.h"
#include "plugins/server/filters/FlicFileIndex.h"
#include "plugins/server/objects/ImportFilterBase.h"

class FLICImport final : public ImportFilterBase {
 public:
  explicit FLICImport(IUnknown* outer);
  ~FLICImport() override;

  HRESULT Open(const WCHAR* path) override;
  HRESULT Close() override;
  HRESULT GetDocKind(uint32_t* kind) override;
  HRESULT GetImageInfo(ImageInfo* info) override;
  HRESULT GetFrameInfo(uint32_t index, FrameInfo* info) override;
  HRESULT GetLayerInfo(uint32_t index, LayerInfo* info) override;
  HRESULT ReadPixels(IProgressSink* progress, uint32_t frame, uint32_t layer, void* pixels, uint32_t bufferSize,
                     void* palette) override;

  // Frames decoded since Open; what the key frames save shows here.
  uint64_t FramesDecoded() const { return decoded_; }

 private:
  bool LoadKeyFrame(uint32_t key, uint8_t* pixels);
  bool StoreKeyFrame(uint32_t key, const uint8_t* pixels);

  std::vector<uint8_t> bytes_;
  FlicFileIndex index_;
  ImageInfo info_{};
  uint32_t keyDelta_ = 1;
  std::string cacheName_;
  File cache_;
  int64_t cacheEnd_ = 0;
  // Per key index, the record's place in the cache file, -1 when not stored.
  std::vector<int64_t> keyOffsets_;
  // The key frame read back last, which the next request often wants again.
  int64_t heldKey_ = -1;
  std::vector<uint8_t> heldRecord_;
  uint32_t palette_[256] = {};
  uint64_t decoded_ = 0;
};
