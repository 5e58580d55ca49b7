/*
 * Opening a file reads all its bytes, indexes its blocks and settles one pixel format for the
 * whole file; reading a frame then replays the images up to it from those bytes. The bytes, the
 * index and the true-colour flag belong together: Open sets them, Close clears them, and the
 * queries and reads work from them. A read draws the frame as 32-bit words first, then either
 * copies those words or turns them into indices of the frame's merged palette. Both ways write the
 * rows bottom-up.
 */
#include "plugins/server/filters/GifImport.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "pluginhost/contract/IProgressSink.h"
#include "plugins/server/filters/FileBytes.h"
#include "plugins/server/filters/FileFilterDescriptors.h"
#include "plugins/server/filters/GifReplay.h"
#include "plugins/server/objects/ExportFilterBase.h"
#include "plugins/server/objects/FileFilterParts.h"
#include "plugins/server/objects/ImportHelpers.h"

namespace {

constexpr size_t kPathBytes = 260;
constexpr uint32_t kGifDpi = 75;
// Nanoseconds in a hundredth of a second, the unit of a GIF delay.
constexpr int64_t kHundredthNs = 10000000;
constexpr uint32_t kIndexedFormat = 2;
constexpr uint32_t kTrueColourFormat = 8;

// Positions in params_, so each must stay below kParamCount, 13.
enum GifParam : int32_t {
  kParamVersion = 8,
  kParamInterlaced = 9,
  kParamLoopForever = 10,
  kParamPlays = 11,
  kParamNetscape = 12,
};

// Merged-palette colours to their first index, open-addressed: a
// standard-library map would add template symbols to the module's exports.
class ColourLookup {
 public:
  explicit ColourLookup(const uint32_t* palette) {
    for (uint32_t n = 0; n < kGifMergedEntries; ++n) {
      // An entry with alpha 0 counts as clear whatever its other bits, and only the first one's
      // index is kept.
      if (palette[n] >> 24 == 0) {
        if (clear_ < 0) clear_ = static_cast<int32_t>(n);
        continue;
      }
      uint32_t slot = Slot(palette[n]);
      while (used_[slot] && colours_[slot] != palette[n]) slot = (slot + 1) % kSlots;
      // A repeated colour keeps its lowest index, so the black filler after the tables does not
      // replace a real black entry.
      if (used_[slot]) continue;
      used_[slot] = true;
      colours_[slot] = palette[n];
      indices_[slot] = static_cast<uint8_t>(n);
    }
  }
  uint8_t Find(uint32_t colour) const {
    if (colour >> 24 == 0) return static_cast<uint8_t>(clear_ < 0 ? 0 : clear_);
    for (uint32_t slot = Slot(colour); used_[slot]; slot = (slot + 1) % kSlots) {
      if (colours_[slot] == colour) return indices_[slot];
    }
    return 0;
  }

 private:
  // Twice the entries leaves at least half the slots empty, so both probe loops come to an end.
  // Slot's shift by 23 leaves 9 bits, 0 to 511, and has to change with this size.
  static constexpr uint32_t kSlots = 2 * kGifMergedEntries;
  static uint32_t Slot(uint32_t colour) { return (colour * 2654435761u) >> 23; }

  bool used_[kSlots]{};
  uint32_t colours_[kSlots]{};
  uint8_t indices_[kSlots]{};
  int32_t clear_ = -1;
};

// The frame's colours as indices of its merged palette; the palette test
// made sure each one is there.
void ToIndices(const std::vector<uint32_t>& canvas, const uint32_t* palette, const ImageInfo& info, uint8_t* out) {
  const ColourLookup lookup(palette);
  for (uint32_t y = 0; y < info.height; ++y) {
    // Canvas rows run top-down and output rows bottom-up: with height 3, canvas row 0 lands at 2 *
    // stride.
    uint8_t* row = out + size_t{info.height - 1 - y} * info.stride;
    const uint32_t* from = canvas.data() + size_t{y} * info.width;
    for (uint32_t x = 0; x < info.width; ++x) row[x] = lookup.Find(from[x]);
  }
}

void ToWords(const std::vector<uint32_t>& canvas, const ImageInfo& info, uint8_t* out) {
  for (uint32_t y = 0; y < info.height; ++y) {
    std::memcpy(out + size_t{info.height - 1 - y} * info.stride, canvas.data() + size_t{y} * info.width,
                size_t{info.width} * 4);
  }
}

}  // namespace

GIFImport::GIFImport(IUnknown* outer) : ImportFilterBase(outer, kGIFImportDescriptor, params_) {}

HRESULT GIFImport::Open(const WCHAR* path) {
  std::string name;
  // The path is converted before Close, so one that cannot be converted leaves the file already
  // open as it was.
  const HRESULT converted = PathToOpen(path, kPathBytes, name);
  if (FAILED(converted)) return converted;
  Close();
  // Indexing can fail with the bytes already loaded, and IsOpen looks only at the bytes, so the
  // failure path has to drop them.
  if (!ReadFileBytes(name, bytes_) || FAILED(IndexGif(bytes_, index_))) {
    Close();
    return E_FAIL;
  }
  // One flag covers every frame, because GetImageInfo reports a single format and stride for the
  // file. The test walks the index, so it comes after IndexGif.
  trueColour_ = GifReplay(bytes_, index_).NeedsTrueColour();
  SetFileParams();
  return S_OK;
}

// The values the export filter starts from, so the file saves again as it was.
void GIFImport::SetFileParams() {
  uint32_t colours = index_.globalEntries;
  bool anyLocal = false;
  for (const GifImageRecord& image : index_.images) {
    colours = std::max(colours, image.localEntries);
    anyLocal = anyLocal || image.HasLocalTable();
  }
  SetReductionDefaults(params_, {static_cast<int32_t>(kIndexedFormat), 2, static_cast<int32_t>(colours),
                                 anyLocal ? 1 : 0, 0.0, 4, 0, 1.0});
  auto setInt = [&](int32_t at, uint32_t value) {
    params_[at].SetType(kParamInt);
    params_[at].i = {static_cast<int32_t>(value), 0, 0};
  };
  setInt(kParamVersion, index_.version);
  setInt(kParamInterlaced, !index_.images.empty() && index_.images.front().Interlaced() ? 1 : 0);
  // Plays of 0 means for ever: such a file gets loop 1 and plays 0, while one without a looping
  // block gets loop 0 and plays 1.
  setInt(kParamLoopForever, index_.plays == 0 ? 1 : 0);
  setInt(kParamPlays, index_.plays);
  setInt(kParamNetscape, 1);
}

HRESULT GIFImport::Close() {
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<uint8_t>().swap(bytes_);
  index_ = {};
  trueColour_ = false;
  return S_OK;
}

HRESULT GIFImport::GetDocKind(uint32_t* kind) {
  if (kind == nullptr) return E_INVALIDARG;
  *kind = Animated() ? kDocKindAnimation : kDocKindBitmap;
  return S_OK;
}

HRESULT GIFImport::GetImageInfo(ImageInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  if (!IsOpen()) return E_FAIL;
  *info = {};
  const uint32_t width = index_.screenWidth;
  const uint32_t height = index_.screenHeight;
  if (index_.images.empty() || width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
    return E_NOTIMPL;
  }
  FinishImageInfo(*info, width, height, trueColour_ ? kTrueColourFormat : kIndexedFormat, kGifMergedEntries, kGifDpi,
                  kGifDpi);
  info->frameCount = static_cast<uint32_t>(index_.images.size());
  info->layerCount = 1;
  if (Animated()) info->flags |= kImageIsAnimation;
  return S_OK;
}

HRESULT GIFImport::GetFrameInfo(uint32_t index, FrameInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  // Close empties the index, so this test also refuses any frame of a closed file.
  if (index >= index_.images.size()) return E_INVALIDARG;
  const GifImageRecord& image = index_.images[index];
  // A delay of 5 gives 50,000,000 ns. The delay is widened first, as 65535 hundredths in
  // nanoseconds would overflow 32 bits.
  info->delayNs = image.hasControl ? int64_t{image.delay} * kHundredthNs : 0;
  return S_OK;
}

HRESULT GIFImport::GetLayerInfo(uint32_t, LayerInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  DefaultLayerInfo(*info);
  return E_NOTIMPL;
}

// Each read replays from the first image, so a failed one leaves nothing
// behind for the next.
HRESULT GIFImport::ReadPixels(IProgressSink* progress, uint32_t frame, uint32_t layer, void* pixels,
                              uint32_t bufferSize, void* palette) {
  if (layer != 0 || pixels == nullptr) return E_INVALIDARG;
  ImageInfo info{};
  if (FAILED(GetImageInfo(&info))) return E_FAIL;
  // The product is taken in 64 bits, so a large picture cannot wrap round to a small size and
  // pass.
  if (bufferSize < uint64_t{info.stride} * info.height) return E_INVALIDARG;
  const GifReplay replay(bytes_, index_);
  std::vector<uint32_t> canvas;
  const HRESULT drawn = replay.Draw(frame, canvas, [progress](float done) {
    return progress != nullptr ? progress->Progress(done) : S_OK;
  });
  // Draw refuses a frame past the last, which MergedPalette does not check, so the drawing has to
  // come first.
  if (FAILED(drawn)) return E_FAIL;
  auto* out = static_cast<uint8_t*>(pixels);
  if (trueColour_) {
    ToWords(canvas, info, out);
    return S_OK;
  }
  uint32_t merged[kGifMergedEntries];
  replay.MergedPalette(frame, merged);
  // The caller may leave the palette out; the indices still refer to the merged one.
  if (palette != nullptr) std::memcpy(palette, merged, sizeof(merged));
  ToIndices(canvas, merged, info, out);
  return S_OK;
}
