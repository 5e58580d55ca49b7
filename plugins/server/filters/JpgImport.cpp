/*
 * Opens a JPEG file, describes it to the host and decodes it into the host's buffer. Open reads
 * the header and leaves the stream and decompression object in place for the later calls.
 * GetImageInfo and ReadPixels both go through Describe, so they agree on which files are supported
 * and on the pixel format.
 */
#include "plugins/server/filters/JpgImport.h"

#include <algorithm>
#include <csetjmp>
#include <string>

#include "framework/core/io/JpegDecode.h"
#include "plugins/server/base/PublishedSettings.h"
#include "plugins/server/filters/FileFilterDescriptors.h"
#include "plugins/server/filters/JpegProgress.h"
#include "plugins/server/objects/FileFilterParts.h"
#include "plugins/server/objects/ImportHelpers.h"

namespace {

constexpr size_t kPathBytes = 260;
constexpr uint32_t kGreyFormat = 2;
constexpr uint32_t kColourFormat = 7;
constexpr uint32_t kGreyEntries = 256;
constexpr int32_t kParamDefaultQuality = 8;
constexpr int32_t kParamProgressive = 9;

}  // namespace

JPGImport::JPGImport(IUnknown* outer) : SingleImageImport(outer, kJPGImportDescriptor, params_) {}

JPGImport::~JPGImport() {
  Close();
}

HRESULT JPGImport::Open(const WCHAR* path) {
  std::string name;
  const HRESULT converted = PathToOpen(path, kPathBytes, name);
  if (FAILED(converted)) return converted;
  // Releases a previously opened file, so Open may be called again; a path that fails conversion
  // leaves that file open.
  Close();
  stream_ = DataStream::OpenFile(name.c_str(), "rb");
  if (stream_ == nullptr) return E_FAIL;
  codec_ = {};
  codec_.err = JpegStdError(&errors_);
  // Set before the header is read, so that the Close on failure also destroys a partly built
  // object.
  created_ = true;
  if (JpegReadHeaderWithin(&codec_, stream_, kMaxImageSide) != 0) {
    Close();
    return E_FAIL;
  }
  return S_OK;
}

HRESULT JPGImport::Close() {
  if (created_) jpeg_destroy_decompress(&codec_);
  created_ = false;
  if (stream_ != nullptr) DataStream::Close(stream_);
  stream_ = nullptr;
  return S_OK;
}

HRESULT JPGImport::Describe(ImageInfo& info) const {
  info = {};
  if (stream_ == nullptr) return E_FAIL;
  // CMYK and YCCK files have no pixel format of the host's.
  const int components = codec_.output_components;
  if (components != 1 && components != 3) return E_NOTIMPL;
  // One component gives 8-bit indices with 256 palette entries, three give colour pixels with no
  // palette.
  const bool grey = components == 1;
  info.frameCount = 1;
  info.layerCount = 1;
  FinishImageInfo(info, codec_.output_width, codec_.output_height, grey ? kGreyFormat : kColourFormat,
                  grey ? kGreyEntries : 0, 0, 0);
  return S_OK;
}

HRESULT JPGImport::GetImageInfo(ImageInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  const HRESULT described = Describe(*info);
  if (FAILED(described)) return described;
  SetReductionParams(params_, info->pixelFormat);
  params_[kParamDefaultQuality].SetType(kParamInt);
  // The minimum is taken while the setting is still unsigned, so a huge value becomes 100 and
  // cannot turn negative in the cast.
  params_[kParamDefaultQuality].i = {static_cast<int32_t>(std::min<uint32_t>(CurrentServerSettings().jpegDefaultQuality, 100)),
                              0, 100};
  params_[kParamProgressive].SetType(kParamInt);
  params_[kParamProgressive].i = {0, 0, 1};
  return S_OK;
}

// Reads the rest of the file after the last row; a damaged tail fails.
bool JPGImport::FinishDecompress() {
  // Arms the jump buffer anew, because its target must lie in a function that is still running
  // when the library reports an error.
  if (setjmp(errors_.jump)) return false;
  jpeg_finish_decompress(&codec_);
  return true;
}

HRESULT JPGImport::ReadPixels(IProgressSink* progress, uint32_t, uint32_t layer, void* pixels, uint32_t bufferSize,
                              void* palette) {
  // There is a single layer, 0; the frame number is ignored.
  if (layer != 0 || pixels == nullptr) return E_INVALIDARG;
  ImageInfo info{};
  const HRESULT described = Describe(info);
  if (FAILED(described)) return described;
  if (palette != nullptr && info.paletteEntries > 0) {
    auto* entries = static_cast<uint32_t*>(palette);
    // Opaque greys with index and brightness equal: entry 128 is 0xFF808080.
    for (uint32_t n = 0; n < kGreyEntries; ++n) entries[n] = 0xFF000000u | n << 16 | n << 8 | n;
  }
  int32_t stride = 0;
  // JpegSinkProgress uses its sink without a null test, so the callback is left out when there is
  // no sink.
  if (JpegDecodeToDib(&codec_, stream_, static_cast<uint8_t*>(pixels), bufferSize, &stride, progress,
                      progress != nullptr ? JpegSinkProgress : nullptr) != 0 ||
      !FinishDecompress()) {
    // The buffer may already hold decoded rows at this point; the caller must go by the result.
    return E_FAIL;
  }
  return S_OK;
}
