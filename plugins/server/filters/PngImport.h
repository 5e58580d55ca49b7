// Reads PNG files through libpng: every colour type and depth becomes one
// of the host's pixel formats, transparency from palettes and colour keys
// included. Each ReadPixels reads the file again from its start, since the
// host reads a cell again whenever it dropped it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "plugins/server/objects/SingleImageImport.h"

// What Open learns from the chunks before the image data.
struct PngHeader {
  uint32_t width;
  uint32_t height;
  int32_t bitDepth;
  int32_t colorType;
  int32_t interlace;
  int32_t paletteCount;
  uint8_t palette[256][3];
  int32_t transparentCount;
  uint8_t transparent[256];
  bool hasKey;
  uint16_t keyRed;
  uint16_t keyGreen;
  uint16_t keyBlue;
  uint16_t keyGray;
  bool hasGamma;
  double gamma;
  bool hasMetres;
  uint32_t xPerMetre;
  uint32_t yPerMetre;
};

class PNGImport final : public SingleImageImport {
 public:
  static constexpr int32_t kParamCount = 9;

  explicit PNGImport(IUnknown* outer);
  ~PNGImport() override;

  HRESULT Open(const WCHAR* path) override;
  HRESULT Close() override;
  HRESULT GetImageInfo(ImageInfo* info) override;
  HRESULT ReadPixels(IProgressSink* progress, uint32_t frame, uint32_t layer, void* pixels, uint32_t bufferSize,
                     void* palette) override;

 private:
  HRESULT Describe(ImageInfo& info) const;
  void FillPalette(uint32_t* palette, uint32_t capacity, bool applyGamma) const;
  void FinishRows(uint8_t* pixels, const ImageInfo& info) const;

  ParamValue params_[kParamCount];
  FILE* stream_ = nullptr;
  PngHeader header_{};
};
