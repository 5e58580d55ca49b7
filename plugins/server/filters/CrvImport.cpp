/*
 * Answers the host's questions about a native CRV document from a chunk file that stays open
 * between calls. Open reads the image record into image_ and accepts the file only when that
 * record passes ImageRecordIsSound. The other methods then take sizes and counts from image_ and
 * fetch frame, layer and pixel records on demand. Open must therefore succeed before anything else
 * is asked.
 */
#include "plugins/server/filters/CrvImport.h"

#include <algorithm>
#include <string>

#include "plugins/server/base/PixelFormatBits.h"
#include "plugins/server/filters/FileFilterDescriptors.h"
#include "plugins/server/objects/FileFilterParts.h"
#include "plugins/server/objects/ImportHelpers.h"

namespace {

constexpr size_t kPathBytes = 520;
constexpr int64_t kNsPerMs = 1000000;

}  // namespace

CRVImport::CRVImport(IUnknown* outer) : ImportFilterBase(outer, kCRVImportDescriptor, params_) {}

// Every size the reader later trusts is checked here, once.
bool CRVImport::ImageRecordIsSound() const {
  const uint32_t bits = PixelFormatBits(image_.pixelFormat);
  if (bits == 0 || image_.width == 0 || image_.height == 0 || image_.width > kMaxImageSide ||
      image_.height > kMaxImageSide || image_.layerCount == 0 || image_.layerCount > kMaxImageLayers ||
      image_.frameCount == 0) {
    return false;
  }
  // The product with the height is taken in 64 bits so that it cannot wrap; a whole cell has to
  // fit the 32-bit bufferSize that ReadPixels is given.
  const uint64_t stride = RowStride(image_.width, bits);
  if (image_.stride != stride || stride * image_.height > UINT32_MAX) return false;
  // Each cell has a record of its own, so the index bounds the frames.
  return uint64_t{image_.frameCount} * image_.layerCount <= static_cast<uint64_t>(file_.GetRecordCount());
}

HRESULT CRVImport::Open(const WCHAR* path) {
  std::string name;
  // Converted before Close, so a path that cannot be used leaves the current document open.
  const HRESULT converted = PathToOpen(path, kPathBytes, name);
  if (FAILED(converted)) return converted;
  Close();
  int64_t size = 0;
  if (file_.Open(name.c_str()) != 0) return E_FAIL;
  if (file_.GetRecordSize(kCrvImageRecord, 0, &size) != 0 || size != sizeof(image_) ||
      file_.ReadRecord(kCrvImageRecord, 0, &image_, sizeof(image_)) != 0 || !ImageRecordIsSound()) {
    // image_ may have been filled before it was judged, so it is wiped: with zero counts
    // GetLayerInfo and ReadPixels refuse every index.
    file_.Close();
    image_ = {};
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CRVImport::Close() {
  file_.Close();
  return S_OK;
}

HRESULT CRVImport::GetDocKind(uint32_t* kind) {
  // The stored flag decides the kind, not the frame count.
  if (kind == nullptr) return E_INVALIDARG;
  *kind = (image_.flags & kImageIsAnimation) ? kDocKindAnimation : kDocKindBitmap;
  return S_OK;
}

HRESULT CRVImport::GetImageInfo(ImageInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  *info = {};
  info->version = 1;
  info->pixelFormat = image_.pixelFormat;
  info->frameCount = image_.frameCount;
  info->layerCount = image_.layerCount;
  info->stride = image_.stride;
  info->width = image_.width;
  info->height = image_.height;
  info->xDpi = image_.xDpi;
  info->yDpi = image_.yDpi;
  info->defaultFrameDelayNs = image_.defaultFrameDelayNs;
  info->flags = image_.flags;
  SetReductionParams(params_, image_.pixelFormat);
  return S_OK;
}

HRESULT CRVImport::GetFrameInfo(uint32_t index, FrameInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  CrvFrameRecord record{};
  if (file_.ReadRecord(kCrvFrameRecord, index, &record, sizeof(record)) != 0) return E_FAIL;
  info->delayNs = int64_t{record.delayMs} * kNsPerMs;
  std::fill(std::begin(info->name), std::end(info->name), 0);
  // Copies at most 31 characters, so the zero fill above ends even a stored name that uses all 32.
  for (size_t n = 0; n + 1 < CrvFrameRecord::kNameLength && record.name[n] != 0; ++n) info->name[n] = record.name[n];
  return S_OK;
}

HRESULT CRVImport::GetLayerInfo(uint32_t index, LayerInfo* info) {
  if (info == nullptr || index >= image_.layerCount) return E_FAIL;
  DefaultLayerInfo(*info);
  // A shorter record keeps these.
  CrvLayerRecord record{};
  record.blendIndex = 1;
  record.opacity = 0xFFFF;
  if (file_.ReadRecord(kCrvLayerRecord, index, &record, sizeof(record)) != 0) return E_FAIL;
  *info = record;
  // The stored name may fill its whole array.
  info->name[LayerInfo::kNameLength - 1] = 0;
  return S_OK;
}

HRESULT CRVImport::ReadPixels(IProgressSink* progress, uint32_t frame, uint32_t layer, void* pixels,
                              uint32_t bufferSize, void* palette) {
  if (pixels == nullptr) return E_INVALIDARG;
  if (frame >= image_.frameCount || layer >= image_.layerCount) return E_FAIL;
  const uint64_t cellSize = uint64_t{image_.stride} * image_.height;
  // Pixel records run layer by layer within each frame: with 3 layers, frame 2 layer 1 is record 2
  // * 3 + 1 = 7.
  const uint32_t ordinal = frame * image_.layerCount + layer;
  int64_t recordSize = 0;
  // The record must be exactly one cell; a shorter one would leave the end of the buffer
  // unwritten.
  if (bufferSize < cellSize || file_.GetRecordSize(kCrvPixelRecord, ordinal, &recordSize) != 0 ||
      static_cast<uint64_t>(recordSize) != cellSize ||
      file_.ReadRecord(kCrvPixelRecord, ordinal, pixels, static_cast<int64_t>(cellSize)) != 0) {
    return E_FAIL;
  }
  // The format stores no palette, so an indexed cell gets a cleared one.
  const uint32_t bits = PixelFormatBits(image_.pixelFormat);
  if (palette != nullptr && bits <= 8) std::fill_n(static_cast<uint32_t*>(palette), size_t{1} << bits, 0u);
  // The sink's answer becomes the result, so it can fail a read whose pixels are already
  // delivered.
  return progress ? progress->Progress(1.0f) : S_OK;
}
