/*
 * Gives random access to a FLI or FLC file, a format that stores frames as changes to the one
 * before. Open loads the whole file into bytes_, indexes it and creates a temporary cache file.
 * ReadPixels starts from the nearest earlier key frame in that cache, or from a cleared picture,
 * decodes up to the wanted frame and caches further key frames as it passes them. Close removes
 * the cache file and returns the object to its unopened state, which an empty bytes_ marks.
 */
#include "plugins/server/filters/FlicImport.h"

#include <algorithm>
#include <cstring>

#include "framework/core/base/String.h"
#include "framework/core/io/FileSystem.h"
#include "plugins/server/base/PublishedSettings.h"
#include "plugins/server/filters/FileBytes.h"
#include "plugins/server/filters/FileFilterDescriptors.h"
#include "plugins/server/filters/FlicFrameDecoder.h"
#include "plugins/server/objects/FileFilterParts.h"
#include "plugins/server/objects/ImportHelpers.h"

namespace {

constexpr size_t kPathBytes = 520;
constexpr uint32_t kIndexedFormat = 2;
constexpr uint32_t kPaletteEntries = 256;
constexpr size_t kPaletteBytes = kPaletteEntries * 4;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

}  // namespace

FLICImport::FLICImport(IUnknown* outer) : ImportFilterBase(outer, kFLICImportDescriptor, nullptr) {}

FLICImport::~FLICImport() {
  Close();
}

HRESULT FLICImport::Open(const WCHAR* path) {
  std::string name;
  const HRESULT converted = PathToOpen(path, kPathBytes, name);
  if (FAILED(converted)) return converted;
  Close();
  if (!ReadFileBytes(name, bytes_) || FAILED(IndexFlic(bytes_, index_))) {
    Close();
    return E_FAIL;
  }
  const auto frameCount = static_cast<uint32_t>(index_.frames.size());
  info_ = {};
  info_.frameCount = frameCount;
  info_.layerCount = 1;
  FinishImageInfo(info_, index_.width, index_.height, kIndexedFormat, kPaletteEntries, 0, 0);
  info_.defaultFrameDelayNs = index_.defaultDelayNs;
  info_.flags = frameCount > 1 ? uint32_t{kImageIsAnimation} : 0u;
  // A value edited down to 0 would divide by zero.
  keyDelta_ = std::max<uint32_t>(CurrentServerSettings().flicKeyFrameDelta, 1);
  char folder[MAX_PATH] = {};
  const DWORD length = GetTempPathA(sizeof(folder), folder);
  String cacheName;
  if (length == 0 || length >= sizeof(folder) || MakeUniqueFileName(folder, "FLI", 0, "TMP", cacheName) != 0) {
    Close();
    return E_FAIL;
  }
  // Kept before the cache is opened, so that Close deletes the file even when opening it fails.
  cacheName_ = cacheName.c_str();
  if (cache_.Open(cacheName_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                  nullptr) != 0) {
    Close();
    return E_FAIL;
  }
  // One slot per key frame, -1 until stored: 100 frames with a step of 10 get 11 slots, of which 0
  // to 9 are used.
  keyOffsets_.assign(frameCount / keyDelta_ + 1, -1);
  // Its size is also the length of a cache record: 1024 palette bytes, then the pixels.
  heldRecord_.assign(kPaletteBytes + size_t{info_.stride} * info_.height, 0);
  return S_OK;
}

HRESULT FLICImport::Close() {
  // The file was opened without sharing, so the handle has to go before the delete.
  cache_.Close();
  // By its own name: a pattern would take '*' and '?' in the path as wildcards.
  if (!cacheName_.empty()) DeleteFileA(cacheName_.c_str());
  cacheName_.clear();
  cacheEnd_ = 0;
  // Swapping with an empty vector releases the memory, which clear() need not do.
  std::vector<uint8_t>().swap(bytes_);
  std::vector<uint8_t>().swap(heldRecord_);
  keyOffsets_.clear();
  index_ = {};
  info_ = {};
  heldKey_ = -1;
  decoded_ = 0;
  return S_OK;
}

HRESULT FLICImport::GetDocKind(uint32_t* kind) {
  if (kind == nullptr) return E_INVALIDARG;
  *kind = kDocKindAnimation;
  return S_OK;
}

HRESULT FLICImport::GetImageInfo(ImageInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  if (bytes_.empty()) return E_FAIL;
  *info = info_;
  return S_OK;
}

HRESULT FLICImport::GetFrameInfo(uint32_t index, FrameInfo* info) {
  if (info == nullptr || index >= index_.frames.size()) return E_INVALIDARG;
  *info = {};
  info->delayNs = index_.frames[index].delayNs;
  return S_OK;
}

HRESULT FLICImport::GetLayerInfo(uint32_t, LayerInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  DefaultLayerInfo(*info);
  return E_NOTIMPL;
}

bool FLICImport::LoadKeyFrame(uint32_t key, uint8_t* pixels) {
  if (heldKey_ != key) {
    // Forgotten first, as a failed read may leave heldRecord_ half overwritten.
    heldKey_ = -1;
    if (cache_.Seek(keyOffsets_[key], FILE_BEGIN) != 0 || cache_.Read(heldRecord_.data(), heldRecord_.size()) != 0) {
      return false;
    }
    heldKey_ = key;
  }
  // The palette belongs to the key frame too, since later frames may change only part of it.
  std::memcpy(palette_, heldRecord_.data(), kPaletteBytes);
  std::memcpy(pixels, heldRecord_.data() + kPaletteBytes, heldRecord_.size() - kPaletteBytes);
  return true;
}

bool FLICImport::StoreKeyFrame(uint32_t key, const uint8_t* pixels) {
  if (cache_.Seek(cacheEnd_, FILE_BEGIN) != 0 || cache_.Write(palette_, kPaletteBytes) != 0 ||
      cache_.Write(pixels, heldRecord_.size() - kPaletteBytes) != 0) {
    return false;
  }
  // Recorded only after both writes succeed; after a failure the next record overwrites the torn
  // one.
  keyOffsets_[key] = cacheEnd_;
  cacheEnd_ += static_cast<int64_t>(heldRecord_.size());
  return true;
}

HRESULT FLICImport::ReadPixels(IProgressSink*, uint32_t frame, uint32_t layer, void* pixels, uint32_t bufferSize,
                               void* palette) {
  if (layer != 0) return E_NOTIMPL;
  if (pixels == nullptr) return E_INVALIDARG;
  if (bytes_.empty() || frame >= index_.frames.size()) return E_INVALIDARG;
  const size_t cellBytes = size_t{info_.stride} * info_.height;
  if (bufferSize < cellBytes) return E_FAIL;
  auto* out = static_cast<uint8_t*>(pixels);
  int64_t last = -1;
  // Looks back from frame - 1 to 1. With a step of 10 and key frame 20 stored, frame 25 loads 20
  // and decodes 21 to 25; with nothing stored it decodes 0 to 25 and stores 0, 10 and 20.
  for (uint32_t k = frame; k-- > 1;) {
    if (k % keyDelta_ != 0 || keyOffsets_[k / keyDelta_] < 0) continue;
    if (!LoadKeyFrame(k / keyDelta_, out)) return E_FAIL;
    last = k;
    break;
  }
  if (last < 0) {
    // Frame 0 starts from nothing, whatever the buffer held.
    std::memset(out, 0, cellBytes);
    std::fill(std::begin(palette_), std::end(palette_), kOpaqueBlack);
  }
  const FlicPicture picture{out, info_.stride, info_.width, info_.height, palette_};
  for (auto next = static_cast<uint32_t>(last + 1); next <= frame; ++next) {
    if (!DecodeFlicFrame(bytes_, index_.frames[next], picture)) return E_FAIL;
    ++decoded_;
    if (next % keyDelta_ == 0 && keyOffsets_[next / keyDelta_] < 0 && !StoreKeyFrame(next / keyDelta_, out)) {
      return E_FAIL;
    }
  }
  if (palette != nullptr) std::memcpy(palette, palette_, kPaletteBytes);
  return S_OK;
}
