/*
 * Exports a document as a JPEG by way of a temporary file. Open prepares the target, the stream
 * and the compression object, Write fetches the merged pixels and encodes them, and Close commits
 * the result. The calls must come in that order, since Write and Close fail without an open
 * stream. The target's written mark is set only after a complete encode.
 */
#include "plugins/server/filters/JpgExport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "plugins/server/base/PixelFormatBits.h"
#include "plugins/server/filters/FileFilterDescriptors.h"
#include "plugins/server/filters/JpegExportPage.h"
#include "plugins/server/filters/JpegProgress.h"
#include "plugins/server/filters/JpegWriter.h"
#include "plugins/server/objects/FileFilterParts.h"

namespace {

constexpr size_t kPathBytes = 260;
constexpr uint32_t kColourFormat = 7;
constexpr uint32_t kNoAlpha = 1;
constexpr int32_t kDefaultQuality = 75;

}  // namespace

JPGExport::JPGExport(IUnknown* outer) : ExportFilterBase(outer, kJPGExportDescriptor, params_) {
  SetReductionDefaults(params_, kJPGExportDescriptor.reduction);
  params_[kParamJpegQuality].SetType(kParamInt);
  params_[kParamJpegQuality].i = {kDefaultQuality, 1, 100};
  params_[kParamProgressive].SetType(kParamInt);
  params_[kParamProgressive].i = {0, 0, 1};
}

JPGExport::~JPGExport() {
  CloseCodec();
}

PluginPage* JPGExport::MakePage(IHostUI* site) {
  return MakeJpegExportPage(site);
}

void JPGExport::CloseCodec() {
  // The compression object goes before the stream that its destination manager points to.
  if (created_) jpeg_destroy_compress(&codec_);
  created_ = false;
  if (stream_ != nullptr) DataStream::Close(stream_);
  stream_ = nullptr;
}

HRESULT JPGExport::Open(IDocumentSource*, const WCHAR* path) {
  std::string name;
  const HRESULT converted = PathToOpen(path, kPathBytes, name);
  if (FAILED(converted)) return converted;
  CloseCodec();
  if (FAILED(target_.Open(name, "jpg"))) return E_FAIL;
  stream_ = DataStream::OpenFile(target_.TemporaryPath().c_str(), "wb");
  if (stream_ == nullptr) {
    target_.Abandon();
    return E_FAIL;
  }
  codec_ = {};
  codec_.err = JpegStdError(&errors_);
  // Set before the writer is opened, so that CloseCodec also destroys an object whose creation
  // stopped halfway. The zeroed structure makes this harmless if nothing was allocated yet.
  created_ = true;
  if (JpegOpenWriter(&codec_, stream_) != 0) {
    CloseCodec();
    target_.Abandon();
    return E_FAIL;
  }
  return S_OK;
}

HRESULT JPGExport::Close() {
  if (stream_ == nullptr) {
    target_.Abandon();
    return E_FAIL;
  }
  // Closed here and not in CloseCodec because the result matters: a failed close can mean lost
  // data, and then the target must not be replaced. With stream_ null, CloseCodec just destroys
  // the compression object.
  const bool closed = DataStream::Close(stream_) == 0;
  stream_ = nullptr;
  CloseCodec();
  if (!closed) {
    target_.Abandon();
    return E_FAIL;
  }
  return target_.Commit();
}

HRESULT JPGExport::Write(IDocumentSource* source) {
  if (source == nullptr || stream_ == nullptr) return E_FAIL;
  // Cleared first, so that each early return below leaves the target marked as not written.
  target_.SetWritten(false);
  ImageInfo info{};
  HRESULT answer = source->GetImageInfo(&info);
  if (FAILED(answer)) return answer;
  if (info.width == 0 || info.height == 0 || info.width > JPEG_MAX_DIMENSION || info.height > JPEG_MAX_DIMENSION) {
    return E_FAIL;
  }
  const uint64_t stride = RowStride(info.width, PixelFormatBits(kColourFormat));
  // The request carries the buffer size in 32 bits. Sides within libjpeg's limit can still exceed
  // that: 65500 by 65500 at three bytes a pixel needs over 12 billion bytes.
  if (stride * info.height > UINT32_MAX) return E_FAIL;
  // Kept between exports: fresh pages of a large block cost more than the encoding.
  pixels_.resize(stride * info.height);
  PixelRequest request{kColourFormat, 0, kAllShownLayers, pixels_.data(), static_cast<uint32_t>(pixels_.size()),
                       0, 0.0, kNoAlpha};
  answer = source->ReadPixels(&request, nullptr);
  if (FAILED(answer)) return answer;
  const JpegImage image{pixels_.data(), static_cast<uint32_t>(stride), info.width, info.height,
                        std::clamp(IntParam(kParamJpegQuality), 1, 100), IntParam(kParamProgressive) != 0};
  // The source travels as a void pointer and JpegSourceProgress casts it back, so it must be
  // passed as exactly an IDocumentSource pointer.
  if (JpegWriteImage(&codec_, image, source, JpegSourceProgress) != 0) return E_FAIL;
  target_.SetWritten(true);
  return S_OK;
}
