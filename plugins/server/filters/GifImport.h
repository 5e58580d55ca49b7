// Reads GIF files, still and animated: each frame arrives as the complete
// picture a viewer shows at that moment, 8-bit with a merged palette when
// every frame's tables fit 256 entries, else 32-bit.
#pragma once

#include <cstdint>
#include <vector>

#include "plugins/server/filters/GifFileIndex.h"
#include "plugins/server/objects/ImportFilterBase.h"

class GIFImport final : public ImportFilterBase {
 public:
  static constexpr int32_t kParamCount = 13;

  explicit GIFImport(IUnknown* outer);

  HRESULT Open(const WCHAR* path) override;
  HRESULT Close() override;
  HRESULT GetDocKind(uint32_t* kind) override;
  HRESULT GetImageInfo(ImageInfo* info) override;
  HRESULT GetFrameInfo(uint32_t index, FrameInfo* info) override;
  HRESULT GetLayerInfo(uint32_t index, LayerInfo* info) override;
  HRESULT ReadPixels(IProgressSink* progress, uint32_t frame, uint32_t layer, void* pixels, uint32_t bufferSize,
                     void* palette) override;

 private:
  bool IsOpen() const { return !bytes_.empty(); }
  bool Animated() const { return index_.hasLoop || index_.images.size() > 1; }
  void SetFileParams();

  ParamValue params_[kParamCount];
  std::vector<uint8_t> bytes_;
  GifFileIndex index_;
  bool trueColour_ = false;
};
