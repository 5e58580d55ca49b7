/*
 * Reads the first video stream of an AVI file as an animation, with AVIFile decoding each frame
 * into a packed DIB: header, colour table, pixels. Open acquires the file, the stream and the
 * frame decoder in that order and keeps the first frame's header, against which ReadPixels checks
 * later frames. GetImageInfo and ReadPixels fail until Open has succeeded. GetSourceStreams hands
 * out sound and MIDI streams that an export can copy, and Close may be called repeatedly.
 */
#include "plugins/server/filters/AviImport.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "pluginhost/contract/DocumentRequests.h"
#include "pluginhost/contract/IProgressSink.h"
#include "plugins/server/filters/FileFilterDescriptors.h"
#include "plugins/server/objects/FileFilterParts.h"
#include "plugins/server/objects/ImportHelpers.h"

namespace {

constexpr size_t kPathBytes = 260;
constexpr int32_t kParamVideoOnly = 8;
constexpr DWORD kDefaultRate = 15;
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr double kInchesPerMetre = 0.0254;

bool Continue(IProgressSink* progress, float done) {
  // Without a sink the work goes on; a negative answer from one means cancel.
  return progress == nullptr || progress->Progress(done) >= 0;
}

uint32_t Dpi(LONG perMetre) {
  // Cuts to whole dots per inch: 3780 per metre is 96.012 and gives 96. Zero or negative input
  // gives 0.
  return perMetre <= 0 ? 0 : static_cast<uint32_t>(perMetre * kInchesPerMetre);
}

}  // namespace

AVIImport::AVIImport(IUnknown* outer) : ImportFilterBase(outer, kAVIImportDescriptor, params_) {
  AVIFileInit();
}

AVIImport::~AVIImport() {
  Close();
  AVIFileExit();
}

HRESULT AVIImport::Open(const WCHAR* path) {
  std::string name;
  const HRESULT converted = PathToOpen(path, kPathBytes, name);
  if (FAILED(converted)) return converted;
  // Closing only after the path has been converted means an unusable path leaves the file already
  // open as it was.
  Close();
  // Each call needs what the one before it obtained, and the chain stops at the first failure.
  // Close then releases whatever was acquired.
  if (FAILED(AVIFileOpenA(&file_, name.c_str(), OF_READ, nullptr)) ||
      FAILED(AVIFileGetStream(file_, &video_, streamtypeVIDEO, 0)) ||
      FAILED(AVIStreamInfoA(video_, &streamInfo_, sizeof(streamInfo_)))) {
    Close();
    return E_FAIL;
  }
  const RECT& frame = streamInfo_.rcFrame;
  BITMAPINFOHEADER wanted{};
  wanted.biSize = sizeof(wanted);
  wanted.biWidth = frame.right - frame.left;
  wanted.biHeight = frame.bottom - frame.top;
  wanted.biPlanes = 1;
  wanted.biBitCount = 24;
  wanted.biCompression = BI_RGB;
  // Rows are rounded up to 32 bits: a width of 5 gives 120 bits, rounded to 128, or 16 bytes.
  wanted.biSizeImage = static_cast<DWORD>((wanted.biWidth * 24 + 31) & ~31) / 8 * static_cast<DWORD>(wanted.biHeight);
  frames_ = AVIStreamGetFrameOpen(video_, &wanted);
  // When the decoder cannot deliver 24 bits it may choose its own format, which is why
  // GetImageInfo handles other depths too.
  if (frames_ == nullptr) frames_ = AVIStreamGetFrameOpen(video_, nullptr);
  const auto* first = frames_ == nullptr ? nullptr : static_cast<const BITMAPINFOHEADER*>(AVIStreamGetFrame(frames_, 0));
  // The sign is dropped before the size check because a DIB with a negative height is one stored
  // top down.
  if (first == nullptr || static_cast<uint32_t>(std::abs(first->biWidth)) > kMaxImageSide ||
      static_cast<uint32_t>(std::abs(first->biHeight)) > kMaxImageSide) {
    Close();
    return E_FAIL;
  }
  // A copy is kept because the decoder owns the frame and may reuse its memory for the next one.
  firstFrame_ = *first;
  return S_OK;
}

HRESULT AVIImport::Close() {
  // Released in the reverse order of Open. The null checks cover an Open that stopped halfway.
  if (frames_ != nullptr) AVIStreamGetFrameClose(frames_);
  if (video_ != nullptr) AVIStreamRelease(video_);
  if (file_ != nullptr) AVIFileRelease(file_);
  frames_ = nullptr;
  video_ = nullptr;
  file_ = nullptr;
  streamInfo_ = {};
  firstFrame_ = {};
  return S_OK;
}

HRESULT AVIImport::GetDocKind(uint32_t* kind) {
  if (kind == nullptr) return E_INVALIDARG;
  *kind = kDocKindAnimation;
  return S_OK;
}

HRESULT AVIImport::GetSourceStreams(uint32_t, uint32_t kind, void* record, uint32_t recordSize) {
  if (record == nullptr || recordSize < sizeof(SourceStreams)) return E_INVALIDARG;
  auto* streams = static_cast<SourceStreams*>(record);
  // Set before the kind is checked, so a caller that gets E_NOTIMPL still finds an empty record.
  streams->count = 0;
  if (kind != kSourceStreamsSound) return E_NOTIMPL;
  if (file_ == nullptr) return S_OK;
  for (const DWORD type : {streamtypeAUDIO, streamtypeMIDI}) {
    for (LONG n = 0; streams->count < SourceStreams::kMaxStreams; ++n) {
      PAVISTREAM stream = nullptr;
      // A failure here means there are no more streams of this type. Each stream found carries a
      // reference that passes to the caller, and audio and MIDI share the one limit.
      if (FAILED(AVIFileGetStream(file_, &stream, type, n)) || stream == nullptr) break;
      streams->streams[streams->count++] = stream;
    }
  }
  return S_OK;
}

int64_t AVIImport::FrameDelayNs() const {
  const DWORD rate = streamInfo_.dwRate == 0 ? kDefaultRate : streamInfo_.dwRate;
  // A frame lasts scale / rate seconds: 1 / 25 gives 40,000,000 ns and 1001 / 30000 gives
  // 33,366,666. The product is formed in 64 bits, which holds even the largest scale, and a rate
  // of 0 was replaced by 15 to avoid dividing by zero.
  return int64_t{streamInfo_.dwScale} * kNanosecondsPerSecond / rate;
}

HRESULT AVIImport::GetImageInfo(ImageInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  if (frames_ == nullptr) return E_FAIL;
  *info = {};
  uint32_t format = 8;
  uint32_t defaultEntries = 0;
  bool supported = true;
  switch (firstFrame_.biBitCount) {
    case 1: format = 0; defaultEntries = 2; break;
    case 4: format = 1; defaultEntries = 16; break;
    case 8: format = 2; defaultEntries = 256; break;
    case 16: format = 6; break;
    case 24: format = 7; break;
    case 32: format = 8; break;
    // The record is still filled in, as format 8, but the call ends with E_NOTIMPL.
    default: supported = false; break;
  }
  SetReductionParams(params_, format);
  // A 1-bit film is best saved as true colour.
  if (format == 0) params_[kParamPixelFormat].i.value = 7;
  params_[kParamAlphaHandling].i.value = 1;
  params_[kParamVideoOnly].SetType(kParamInt);
  params_[kParamVideoOnly].i = {0, 0, 1};
  info->flags = kImageIsAnimation | kImageInfoOpaque;
  info->firstSourceFrame = streamInfo_.dwStart;
  info->frameCount = streamInfo_.dwLength;
  info->layerCount = 1;
  // In a DIB, 0 colours used means a full table, so an 8-bit frame gets 256. A count above what
  // the depth allows is cut, and frames above 8 bits get 0.
  const uint32_t entries = firstFrame_.biClrUsed != 0 ? std::min<uint32_t>(firstFrame_.biClrUsed, defaultEntries)
                                                       : defaultEntries;
  FinishImageInfo(*info, static_cast<uint32_t>(std::abs(firstFrame_.biWidth)),
                  static_cast<uint32_t>(std::abs(firstFrame_.biHeight)), format, entries,
                  Dpi(firstFrame_.biXPelsPerMeter), Dpi(firstFrame_.biYPelsPerMeter));
  info->defaultFrameDelayNs = FrameDelayNs();
  return supported ? S_OK : E_NOTIMPL;
}

HRESULT AVIImport::GetFrameInfo(uint32_t, FrameInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  // The stream has one fixed rate, so the frame number does not matter.
  info->delayNs = FrameDelayNs();
  return S_OK;
}

HRESULT AVIImport::GetLayerInfo(uint32_t, LayerInfo* info) {
  if (info == nullptr) return E_INVALIDARG;
  DefaultLayerInfo(*info);
  return E_NOTIMPL;
}

HRESULT AVIImport::ReadPixels(IProgressSink* progress, uint32_t frame, uint32_t layer, void* pixels,
                              uint32_t bufferSize, void* palette) {
  if (layer != 0 || pixels == nullptr) return E_INVALIDARG;
  if (frames_ == nullptr) return E_FAIL;
  if (!Continue(progress, 0.0f)) return E_FAIL;
  const auto* header = static_cast<const BITMAPINFOHEADER*>(AVIStreamGetFrame(frames_, static_cast<LONG>(frame)));
  if (header == nullptr) return E_FAIL;
  if (!Continue(progress, 0.8f)) return E_FAIL;
  // Frames may change their palette but never their size or depth.
  if (header->biWidth != firstFrame_.biWidth || header->biHeight != firstFrame_.biHeight ||
      header->biBitCount != firstFrame_.biBitCount) {
    return E_FAIL;
  }
  // An 8-bit frame that states no count has 1 << 8 = 256 colours; frames above 8 bits are read as
  // having no table.
  const uint32_t entries = header->biBitCount <= 8 ? (header->biClrUsed != 0 ? header->biClrUsed : 1u << header->biBitCount) : 0;
  const auto* colours = reinterpret_cast<const uint8_t*>(header) + header->biSize;
  if (palette != nullptr && entries > 0) {
    auto* out = static_cast<uint8_t*>(palette);
    // The copy stops at what the depth can address, while the pixel offset below uses the full
    // count, because the pixels start after the whole table.
    const uint32_t kept = std::min<uint32_t>(entries, 1u << header->biBitCount);
    std::memcpy(out, colours, size_t{kept} * 4);
    // The fourth byte of a DIB colour is reserved, so it is overwritten to make the colour opaque.
    for (uint32_t n = 0; n < kept; ++n) out[n * 4 + 3] = 255;
  }
  // With a 40-byte header and 256 colours the pixels start at byte 1064. The copy never exceeds
  // the caller's buffer.
  std::memcpy(pixels, colours + size_t{entries} * 4, std::min<size_t>(bufferSize, header->biSizeImage));
  // A cancel at this point still fails the call, although the pixels are already in the buffer.
  if (!Continue(progress, 1.0f)) return E_FAIL;
  return S_OK;
}
