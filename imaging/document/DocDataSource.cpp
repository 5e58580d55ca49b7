// A content read from an import reader, and the content as the document
// source of export writers.
#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/core/base/String.h"
#include "imaging/buffers/BoundaryRows.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/pixels/ColorHistogram.h"
#include "imaging/pixels/ColorList.h"
#include "imaging/pixels/Dib.h"
#include "imaging/document/DocData.h"

namespace {

// Moves a document between this content and file filters in both directions. Loading checks the
// reader's image info, registers the reader as a source with the buffer manager, builds the layer
// records and then gives each frame and layer a buffer that is filled from that source at once or
// on demand. For export the content hands itself to the writer and answers its questions about
// image, frames, layers, pixels and palette. Pixels and adaptive palettes both come from
// ComposeForExport, so they see the same picture. SetLayerFromInfo and GetLayerInfo are each
// other's inverse and have to change together.
constexpr uint32_t kMaxLayers = 100;
constexpr uint32_t kMaxSide = 10000;
constexpr uint32_t kMaxFrames = 100000;
constexpr uint32_t kImageAnimation = 0x1;
constexpr uint32_t kBlendIndexNormal = 10;
constexpr uint32_t kLastBlendIndex = 24;
// Mode 4 has no index in LayerInfo: indices 0 to 3 equal the mode, and 4 to 24 stand for modes 5
// to 25.
constexpr uint32_t kSkippedBlendMode = 4;
constexpr HRESULT kBadLayerIndex = static_cast<HRESULT>(0x80070057u);

// Serves both directions: it supplies defaults for what a reader leaves unset, and a defined
// answer when a writer asks for a layer that does not exist.
void ResetLayerInfo(LayerInfo& info) {
  std::memset(&info, 0, sizeof(info));
  info.flags = kLayerInfoVisible;
  info.blendIndex = kBlendIndexNormal;
  info.opacity = 0xFFFF;
}

// At most 39 characters of a wide name that may lack its terminator.
void NameFromWide(char* out, size_t outSize, const WCHAR* name) {
  WCHAR terminated[LayerInfo::kNameLength + 1] = {};
  std::copy_n(name, LayerInfo::kNameLength, terminated);
  terminated[LayerInfo::kNameLength - 1] = 0;
  WideToMultiByte(out, terminated, static_cast<int>(outSize));
  out[outSize - 1] = '\0';
}

void NameToWide(WCHAR* out, const char* name) {
  MultiByteToWide(out, name, static_cast<int>(LayerInfo::kNameLength));
  out[LayerInfo::kNameLength - 1] = 0;
}

// An image no document can hold: nothing is built from it.
bool IsPlausible(const ImageInfo& info) {
  // Limits are inclusive: 100 layers pass and 101 do not. Zero counts fail, so later code can rely
  // on a layer 0 and a frame 0.
  return info.pixelFormat < uint32_t(TiledBitmap::kFormatCount) && info.layerCount >= 1 &&
         info.layerCount <= kMaxLayers && info.frameCount >= 1 && info.frameCount <= kMaxFrames &&
         info.width >= 1 && info.width <= kMaxSide && info.height >= 1 && info.height <= kMaxSide;
}

}  // namespace

Status DocData::LoadFromReader(IImportReader* reader, int32_t mode) {
  if (!reader) {
    return kStatusSourceFailed;
  }
  Clear();
  ImageInfo info{};
  if (FAILED(reader->GetImageInfo(&info)) || !IsPlausible(info)) {
    return kStatusSourceFailed;
  }
  uint32_t word = 1;
  reader->Reserved(&word);
  const bool onDemand = (info.flags & kImageAnimation) || mode == 2;
  m_loadedInfo = info;
  // Format 9 is kept and the others become 8, so the stride is computed again. m_loadedInfo keeps
  // the format the reader reported.
  if (info.pixelFormat != 9) {
    info.pixelFormat = 8;
  }
  info.stride = ImageRowBytes(info.pixelFormat, info.width);
  m_info = info;
  ParamValue* fileParams = nullptr;
  int32_t fileParamCount = 0;
  if (FAILED(reader->GetParams(&fileParams, &fileParamCount))) {
    return kStatusSourceFailed;
  }
  Status status = FileParams().Assign(fileParams, fileParamCount);
  if (status != kStatusOk) {
    return status;
  }
  uint32_t source = 0;
  status = m_manager.RegisterSource(&source, reader, 0, nullptr);
  if (status != kStatusOk) {
    return status;
  }
  // The id is kept for on-demand loading; otherwise it is 0 and GetSourceStreams has no reader to
  // ask.
  m_sourceId = onDemand ? source : 0;
  BufferDescriptor a;
  BufferDescriptor b;
  MakeDescriptors(&a, &b);
  m_selection.SetBufferDescriptor(b);
  m_frames.assign(info.frameCount, FrameRecord());
  for (uint32_t l = 0; status == kStatusOk && l < info.layerCount; ++l) {
    status = InsertEmptyLayer(static_cast<int32_t>(l));
    if (status != kStatusOk) {
      break;
    }
    LayerRecord& record = m_layers[l]->record;
    record.Reset();
    if (l == 0) {
      record.SetName("Background");
    } else {
      NameNewLayer(record);
    }
    m_layers[l]->cells.assign(info.frameCount, BufferHandle());
    LayerInfo layerInfo;
    ResetLayerInfo(layerInfo);
    // A reader that fails here is tolerated and the layer keeps its default record, whereas a
    // failing GetFrameInfo below ends the load.
    if (SUCCEEDED(reader->GetLayerInfo(l, &layerInfo))) {
      SetLayerFromInfo(static_cast<int32_t>(l), layerInfo);
    }
  }
  for (uint32_t f = 0; status == kStatusOk && f < info.frameCount; ++f) {
    FrameInfo frameInfo{};
    if (FAILED(reader->GetFrameInfo(f, &frameInfo))) {
      status = kStatusSourceFailed;
      break;
    }
    m_frames[f].delay = TimeSpan(frameInfo.delayNs);
    NameFromWide(m_frames[f].name, FrameRecord::kNameSize, frameInfo.name);
    for (uint32_t l = 0; status == kStatusOk && l < info.layerCount; ++l) {
      // Layer 0 has a descriptor of its own and the layers above share the other. Source frames
      // are counted from firstSourceFrame: with 10 there, frame 2 is read from source frame 12.
      status = m_manager.Allocate(Cell(f, static_cast<int32_t>(l)), l == 0 ? a : b, onDemand ? 0 : kBufferLoadNow,
                                  source, static_cast<int32_t>(info.firstSourceFrame + f), static_cast<int32_t>(l));
      if (status == kStatusOk) {
        status = m_manager.SetFileStep(f * info.layerCount + l + 1);
      }
    }
  }
  // The loops above leave by break, not return, so the reference taken by RegisterSource is given
  // back after a failure too.
  m_manager.ReleaseSource(source);
  return status;
}

Status DocData::SaveToWriter(IExportWriter* writer) {
  return writer && SUCCEEDED(writer->Write(this)) ? kStatusOk : kStatusSourceFailed;
}

void DocData::SetLayerFromInfo(int32_t layer, const LayerInfo& info) {
  LayerRecord& record = Layer(layer);
  NameFromWide(record.name, LayerRecord::kNameSize, info.name);
  // An index above 24 leaves the record's current mode unchanged.
  if (info.blendIndex <= kLastBlendIndex) {
    record.blend.mode = info.blendIndex < kSkippedBlendMode ? info.blendIndex : info.blendIndex + 1;
  }
  record.blend.opacity16 = info.opacity;
  // The 8-bit opacity is the high byte of the 16-bit one: 0x8000 gives 0x80. Both have to be set
  // together.
  record.blend.opacity8 = static_cast<uint8_t>(info.opacity >> 8);
  std::copy_n(info.color, 4, record.blend.color16);
  record.blend.extra = info.extra;
  record.blend.tolerance16 = info.tolerance;
  // The three flags LayerInfo carries are replaced; others, such as kLayerMarked, survive.
  record.flags &= ~(kLayerVisible | kLayerExclusive | kLayerHiddenByExclusive);
  record.flags |= (info.flags & kLayerInfoVisible ? kLayerVisible : 0) |
                  (info.flags & kLayerInfoExclusive ? kLayerExclusive : 0) |
                  (info.flags & kLayerInfoHiddenByExclusive ? kLayerHiddenByExclusive : 0);
}

Status DocData::ComposeForExport(RefPtr<TiledBitmap>& holder, uint32_t frame, uint32_t layer, uint32_t mode) {
  if (frame >= FrameCount()) {
    return kStatusInvalidArgument;
  }
  const bool all = layer == kAllShownLayers;
  if (!all && layer >= static_cast<uint32_t>(LayerCount())) {
    return static_cast<Status>(kBadLayerIndex);
  }
  RefPtr<TiledBitmap> cell;
  // For all shown layers, the cell of layer 0 is locked just for its format and size, even if that
  // layer is hidden.
  Status status = LockCell(cell, all ? 0 : static_cast<int32_t>(layer), frame);
  if (status != kStatusOk) {
    return status;
  }
  // The picture is built in a bitmap of its own, so flattening it below does not alter the
  // document's cell.
  RefPtr<TiledBitmap> image(new (std::nothrow) TiledBitmap());
  if (!image || image->Create(cell->Format(), cell->Width(), cell->Height(), cell->TileSize(), 1, 75, 75) != kStatusOk) {
    return kStatusFailed;
  }
  if (all) {
    status = image->AllocateAllTiles(true);
    for (int32_t l = 0; status == kStatusOk && l < LayerCount(); ++l) {
      if (!Layer(l).IsShown()) {
        continue;
      }
      status = LockCell(cell, l, frame);
      if (status == kStatusOk) {
        status = cell->CompositeOnto(image.Get(), nullptr, Layer(l).blend);
      }
    }
  } else {
    // A single layer is copied as it is: its visibility, blend mode and opacity play no part.
    status = cell->TransferTiles(image.Get(), nullptr, kTransferOverwrite);
  }
  if (status != kStatusOk) {
    return status;
  }
  ColorValue rgba;
  m_background.To32(rgba, ColorType::Rgba8);
  // Opaque flattening forces the background's alpha to 255, so 0x00FFFFFF becomes 0xFFFFFFFF. With
  // a mode other than these two the image keeps its alpha.
  if (mode == kBackgroundKeepTransparent) {
    image->FlattenOnColor(rgba.Channels32(), 1);
  } else if (mode == kBackgroundFlattenOpaque) {
    image->FlattenOnColor(rgba.Channels32() | 0xFF000000u, 0);
  }
  holder = image;
  return kStatusOk;
}

// Without an owner the answer is kStatusOk. Callers treat another status as an order to stop,
// which is how an owner cancels a long edit.
Status DocData::ReportProgress(float fraction) const {
  return m_progressOwner ? m_progressOwner->ReportProgress(fraction) : kStatusOk;
}

Status DocData::ReportSteps(int64_t done, int64_t total) const {
  return ReportProgress(static_cast<float>(done) / static_cast<float>(total));
}

HRESULT DocData::Progress(float fraction) {
  return ReportProgress(fraction) == kStatusOk ? S_OK : E_FAIL;
}

HRESULT DocData::GetSourceStreams(uint32_t which, uint32_t kind, void* record, uint32_t recordSize) {
  IImportReader* reader = nullptr;
  if (which != 0 || !m_sourceId || m_manager.FindSourceReader(m_sourceId, &reader) != kStatusOk || !reader) {
    return E_NOTIMPL;
  }
  return reader->GetSourceStreams(0, kind, record, recordSize);
}

HRESULT DocData::GetImageInfo(ImageInfo* info) {
  if (!info) {
    return E_FAIL;
  }
  *info = m_info;
  return S_OK;
}

HRESULT DocData::GetFrameInfo(uint32_t index, FrameInfo* info) {
  if (!info) {
    return E_INVALIDARG;
  }
  // Cleared before the index check, so the caller finds zeros and not stale data after a refused
  // index.
  std::memset(info, 0, sizeof(*info));
  if (index >= FrameCount()) {
    return E_INVALIDARG;
  }
  info->delayNs = m_frames[index].delay.nanoseconds;
  NameToWide(info->name, m_frames[index].name);
  return S_OK;
}

HRESULT DocData::GetLayerInfo(uint32_t index, LayerInfo* info) {
  if (!info) {
    return E_INVALIDARG;
  }
  ResetLayerInfo(*info);
  if (index >= static_cast<uint32_t>(LayerCount())) {
    return E_INVALIDARG;
  }
  const LayerRecord& record = Layer(static_cast<int32_t>(index));
  NameToWide(info->name, record.name);
  const uint32_t mode = record.blend.mode;
  // Mode 4 cannot be expressed and is reported as the default index 10. Otherwise mode 3 gives 3,
  // 5 gives 4 and 11 gives 10.
  if (mode != kSkippedBlendMode) {
    info->blendIndex = mode < kSkippedBlendMode ? mode : mode - 1;
  }
  info->opacity = record.blend.opacity16;
  std::copy_n(record.blend.color16, 4, info->color);
  info->extra = record.blend.extra;
  info->tolerance = record.blend.tolerance16;
  info->flags = (record.flags & kLayerVisible ? uint32_t{kLayerInfoVisible} : 0u) |
                (record.flags & kLayerExclusive ? uint32_t{kLayerInfoExclusive} : 0u) |
                (record.flags & kLayerHiddenByExclusive ? uint32_t{kLayerInfoHiddenByExclusive} : 0u);
  return S_OK;
}

HRESULT DocData::ReadPixels(PixelRequest* request, PaletteBuffer* palette) {
  if (!request) {
    return E_FAIL;
  }
  RefPtr<TiledBitmap> image;
  if (ComposeForExport(image, request->frame, request->layer, request->backgroundMode) != kStatusOk) {
    return E_FAIL;
  }
  const int32_t format = static_cast<int32_t>(request->pixelFormat);
  Dib dib;
  if (dib.Create(static_cast<PixelFormat>(request->pixelFormat), image->Width(), image->Height(), false, 75, 75) !=
      kStatusOk) {
    return E_FAIL;
  }
  RefPtr<TiledBitmap> converted = image;
  // A picture already in the requested format is used directly, so the caller's palette and dither
  // settings have no effect on it.
  if (image->Format() != format) {
    converted.Set(new (std::nothrow) TiledBitmap());
    if (!converted ||
        converted->Create(format, image->Width(), image->Height(), image->TileSize(), 1, 75, 75) != kStatusOk ||
        converted->AllocateAllTiles(false) != kStatusOk) {
      return E_FAIL;
    }
    // The caller's colours are the whole palette: no index may point past them.
    if (palette && palette->count > 0 && converted->PaletteCount() &&
        converted->SetPalette(palette->Entries(), std::min(palette->count, palette->capacity)) != kStatusOk) {
      return E_FAIL;
    }
    Status status;
    if (request->dither && request->ditherAmount > 0) {
      // The amount is capped at 1 and scaled to 255, so 0.5 gives a strength of 127.
      const uint32_t strength = static_cast<uint32_t>(std::min(request->ditherAmount, 1.0) * 255);
      status = image->DitherTo(converted.Get(), nullptr, strength);
    } else {
      status = image->CopyTo(converted.Get(), nullptr);
    }
    if (status != kStatusOk) {
      return E_FAIL;
    }
  }
  if (converted->CopyToDibRows(&dib, nullptr, 4) != kStatusOk) {
    return E_FAIL;
  }
  if (request->buffer) {
    // A writer takes the bottom row first.
    ReverseRows(dib.Pixels(), dib.Stride(), dib.Height());
    // A buffer smaller than the image gets as many bytes as fit and the call still succeeds. With
    // the bottom row first, the rows cut off are the top ones.
    std::memcpy(request->buffer, dib.Pixels(), std::min(request->bufferSize, dib.ImageSize()));
  }
  if (palette) {
    // The palette is also an output: its count and entries are replaced by those the pixels really
    // use as indices.
    palette->count = std::min(palette->capacity, converted->PaletteCount());
    std::copy_n(converted->Palette(), palette->count, palette->Entries());
  }
  return S_OK;
}

// Two passes over the frames are needed: the first marks which colours occur, Split divides them
// into at most n groups, and the second accumulates the colours into those groups. Pictures are
// composed again for the second pass instead of all being held in memory.
Status DocData::AdaptivePalette(const PaletteRequest& request, uint32_t n, std::vector<uint32_t>& colors) {
  ColorHistogram histogram;
  const bool alpha = request.backgroundMode == kBackgroundKeepAlpha;
  Status status = alpha ? histogram.Init(5, 5, 5, 4) : histogram.Init(6, 6, 6, 1);
  if (status != kStatusOk || request.firstFrame > request.lastFrame) {
    return status == kStatusOk ? kStatusInvalidArgument : status;
  }
  for (uint32_t f = request.firstFrame; f <= request.lastFrame; ++f) {
    RefPtr<TiledBitmap> image;
    status = ComposeForExport(image, f, request.layer, request.backgroundMode);
    if (status != kStatusOk) {
      return status;
    }
    image->MarkColors(histogram, nullptr);
  }
  status = histogram.Split(n);
  // Starts one past the last frame and decrements in the test, which lets the unsigned counter
  // reach frame 0. Frames 2 to 4 are visited as 4, 3, 2.
  for (uint32_t f = request.lastFrame + 1; status == kStatusOk && f-- > request.firstFrame;) {
    RefPtr<TiledBitmap> image;
    status = ComposeForExport(image, f, request.layer, request.backgroundMode);
    if (status == kStatusOk) {
      image->AccumulateColors(histogram, nullptr);
    }
  }
  uint32_t count = 0;
  colors.assign(n, 0);
  if (status == kStatusOk) {
    status = histogram.GetPalette(colors.data(), n, &count);
  }
  // On failure count is still 0, so the caller gets an empty list.
  colors.resize(count);
  return status;
}

HRESULT DocData::GetPalette(PaletteBuffer* palette, PaletteRequest* request) {
  if (!palette || !request) {
    return E_FAIL;
  }
  uint32_t n = std::min(palette->capacity, request->colorsWanted);
  uint32_t* entries = palette->Entries();
  // Emptied before the kind is checked, so a refused request leaves no old colours behind.
  palette->count = 0;
  std::fill_n(entries, palette->capacity, 0u);
  const uint32_t kind = request->paletteKind;
  const uint32_t mode = request->backgroundMode;
  if (kind > kPaletteNone) {
    return E_FAIL;
  }
  const bool fixedKind = kind == kPaletteWebsafe || kind == kPaletteWindows16 || kind == kPaletteMacintosh;
  ColorList fixed;
  if (fixedKind) {
    if ((kind == kPaletteWindows16 ? fixed.MakeWindows16() : fixed.MakeWebSafe()) != kStatusOk) {
      return E_FAIL;
    }
    const uint32_t listed = static_cast<uint32_t>(fixed.Count());
    // A list that fits is handed out whole, with a zero entry added if there is room and the
    // background is not flattened opaque. A list that fills n exactly is final for the opaque
    // mode; the other modes go on, and the code below overwrites what was written here.
    if (listed <= n) {
      fixed.CopyTo(fixed.Count(), entries);
      palette->count = listed;
      if (n > listed) {
        if (mode != kBackgroundFlattenOpaque) {
          entries[palette->count++] = 0;
        }
        return S_OK;
      }
      if (mode == kBackgroundFlattenOpaque) {
        return S_OK;
      }
    }
  }
  // Reserves the slot for the zero entry appended at the end: of 256 entries, 255 remain for
  // colours and the last is index 255.
  if (mode == kBackgroundKeepTransparent && n > 0) {
    --n;
  }
  std::vector<uint32_t> adaptive;
  if ((fixedKind || kind == kPaletteAdaptive) && AdaptivePalette(*request, n, adaptive) != kStatusOk) {
    return E_FAIL;
  }
  std::vector<uint32_t> result;
  ColorList ramp;
  // The colours found in the frames are matched against the fixed list. Several can come out equal
  // and are kept once, so the palette may be shorter than n.
  if (fixedKind && !(kind == kPaletteWindows16 && n >= 16)) {
    for (uint32_t color : adaptive) {
      fixed.FindNearest(color, false);
      if (std::find(result.begin(), result.end(), color) == result.end()) {
        result.push_back(color);
      }
    }
  } else if (kind == kPaletteWindows16) {
    result.assign(fixed.Entry(0), fixed.Entry(0) + std::min<uint32_t>(n, static_cast<uint32_t>(fixed.Count())));
  } else if (kind == kPaletteAdaptive) {
    result = adaptive;
  } else if (kind == kPaletteGrayscale || kind == kPaletteBlackBody) {
    const int32_t count = static_cast<int32_t>(n);
    if ((kind == kPaletteGrayscale ? ramp.MakeGreyRamp(count) : ramp.MakeBlackBody(count)) != kStatusOk) {
      return E_FAIL;
    }
    result.assign(ramp.Entry(0), ramp.Entry(0) + ramp.Count());
  }
  result.resize(std::min<size_t>(result.size(), palette->capacity));
  std::copy(result.begin(), result.end(), entries);
  palette->count = static_cast<uint32_t>(result.size());
  if (mode == kBackgroundKeepTransparent && palette->count < palette->capacity) {
    entries[palette->count++] = 0;
  }
  return S_OK;
}

HRESULT DocData::GetOption(uint32_t* option) {
  if (!option) {
    return E_INVALIDARG;
  }
  *option = 1;
  return E_NOTIMPL;
}
