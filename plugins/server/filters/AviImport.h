// Reads the first video stream of an AVI file through the platform's
// AVIFile frame reader; every frame arrives as a bottom-up 24-bit DIB when
// the codec can give one, else in the stream's own format. The file's sound
// and MIDI streams are handed to the host so that the export can copy them.
#pragma once

#include <cstdint>

#include "platform/video.h"
#include "plugins/server/objects/ImportFilterBase.h"

class AVIImport final : public ImportFilterBase {
 public:
  static constexpr int32_t kParamCount = 9;

  explicit AVIImport(IUnknown* outer);
  ~AVIImport() override;

  HRESULT Open(const WCHAR* path) override;
  HRESULT Close() override;
  HRESULT GetDocKind(uint32_t* kind) override;
  HRESULT GetSourceStreams(uint32_t which, uint32_t kind, void* record, uint32_t recordSize) override;
  HRESULT GetImageInfo(ImageInfo* info) override;
  HRESULT GetFrameInfo(uint32_t index, FrameInfo* info) override;
  HRESULT GetLayerInfo(uint32_t index, LayerInfo* info) override;
  HRESULT ReadPixels(IProgressSink* progress, uint32_t frame, uint32_t layer, void* pixels, uint32_t bufferSize,
                     void* palette) override;

 private:
  int64_t FrameDelayNs() const;

  ParamValue params_[kParamCount];
  PAVIFILE file_ = nullptr;
  PAVISTREAM video_ = nullptr;
  AVISTREAMINFOA streamInfo_{};
  PGETFRAME frames_ = nullptr;
  BITMAPINFOHEADER firstFrame_{};
};
