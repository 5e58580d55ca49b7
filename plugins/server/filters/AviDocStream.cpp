/*
 * Presents a document to the AVIFile engine as a read-only video stream of uncompressed DIB
 * frames. Create copies the setup, picks the pixel format and builds the format block, a
 * BITMAPINFOHEADER followed by any colour table, on which the other methods rely. For 4-bit and
 * 8-bit formats, ReadFormat at position 0 asks the document for a palette and stores it in that
 * block, and Read passes the stored palette along with each pixel request. The format therefore
 * has to be read before the frames.
 */
#include "plugins/server/filters/AviDocStream.h"

#include <algorithm>
#include <cstring>

#include "pluginhost/contract/DocumentRequests.h"
#include "plugins/server/base/PixelFormatBits.h"
#include "plugins/server/objects/ExportFilterBase.h"

namespace {

constexpr DWORD kHandlerDib = mmioFOURCC('D', 'I', 'B', ' ');
constexpr DWORD kInfoFlags = 0x10000;
constexpr DWORD kQuality = 7500;
constexpr LONG kFindFormat = 0x40;
constexpr LONG kFindTypeMask = 0xF0;
constexpr LONG kFindNext = 1;
constexpr uint32_t kPaletteCapacity = 256;

}  // namespace

uint32_t AviPixelFormat(int32_t requested) {
  switch (requested) {
    case 1:
    case 2:
    case 6:
    case 7:
    case 8: return static_cast<uint32_t>(requested);
    default: return 7;
  }
}

DWORD AviFrameRate(int64_t delayNs) {
  if (delayNs < 1'000'000) return 15;
  // Adding half the delay rounds to the nearest rate: 60,000,000 ns gives 1,030,000,000 /
  // 60,000,000 = 17. A 3-second delay gives 0, which the clamp raises to 1.
  const int64_t rate = (delayNs / 2 + 1'000'000'000) / delayNs;
  return static_cast<DWORD>(std::clamp<int64_t>(rate, 1, 100));
}

BITMAPINFOHEADER AviTargetHeader(const ImageInfo& info, uint32_t format, uint32_t paletteEntries) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = static_cast<LONG>(info.width);
  header.biHeight = static_cast<LONG>(info.height);
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(PixelFormatBits(format));
  header.biCompression = BI_RGB;
  // A 24-bit row 5 pixels wide takes 15 bytes and is padded to 16. Read later demands a buffer of
  // exactly this many bytes or more.
  header.biSizeImage = static_cast<DWORD>(RowStride(info.width, header.biBitCount) * info.height);
  // Inches per centimetre times 100 gives inches per metre, so 96 dpi becomes 3779.53, and adding
  // 1 before the cut to an integer gives 3780.
  header.biXPelsPerMeter = static_cast<LONG>(info.xDpi * 100 * 0.39370078740157477 + 1);
  header.biYPelsPerMeter = static_cast<LONG>(info.yDpi * 100 * 0.39370078740157477 + 1);
  header.biClrUsed = header.biClrImportant = paletteEntries;
  return header;
}

HRESULT AviDocStream::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IAVIStream) {
    *object = static_cast<IAVIStream*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG AviDocStream::AddRef() {
  return ++references_;
}

ULONG AviDocStream::Release() {
  const ULONG left = --references_;
  // The destructor is private, so a stream has to live on the heap and ends here with its last
  // reference.
  if (left == 0) delete this;
  return left;
}

uint32_t AviDocStream::PaletteEntries() const {
  return format_ == 1 ? 16 : format_ == 2 ? 256 : 0;
}

HRESULT AviDocStream::Create(LPARAM first, LPARAM) {
  const auto* setup = reinterpret_cast<const AviDocStreamSetup*>(first);
  if (setup == nullptr || setup->source == nullptr) return AVIERR_BADPARAM;
  setup_ = *setup;
  // At most 63 characters go into the zeroed array, so the name stays terminated. Pointing
  // setup_.name at this copy frees the stream from the lifetime of the caller's string.
  std::strncpy(name_, setup->name != nullptr ? setup->name : "", sizeof(name_) - 1);
  setup_.name = name_;
  ImageInfo info{};
  const HRESULT described = setup_.source->GetImageInfo(&info);
  if (FAILED(described)) return described;
  format_ = AviPixelFormat(setup_.reduction[kParamPixelFormat]);
  const uint32_t entries = PaletteEntries();
  const BITMAPINFOHEADER header = AviTargetHeader(info, format_, entries);
  // The colour table stays black until FillPalette runs. The block takes 40 + 16 * 4 = 104 bytes
  // for 4-bit frames, 1064 for 8-bit ones and just the 40-byte header otherwise.
  formatBlock_.assign(sizeof(header) + size_t{entries} * 4, 0);
  std::memcpy(formatBlock_.data(), &header, sizeof(header));
  rate_ = AviFrameRate(info.defaultFrameDelayNs);
  length_ = info.frameCount;
  imageSize_ = header.biSizeImage;
  return S_OK;
}

HRESULT AviDocStream::Info(AVISTREAMINFOW* info, LONG size) {
  if (info == nullptr || size < static_cast<LONG>(sizeof(AVISTREAMINFOA))) return AVIERR_BUFFERTOOSMALL;
  // The ANSI record is the shorter one, so a caller with a buffer between the two sizes gets the
  // leading part of the wide record with its name cut off.
  const size_t filled = std::min<size_t>(static_cast<size_t>(size), sizeof(AVISTREAMINFOW));
  std::memset(info, 0, filled);
  AVISTREAMINFOW out{};
  out.fccType = setup_.type;
  out.fccHandler = kHandlerDib;
  out.dwFlags = kInfoFlags;
  out.wPriority = setup_.priority;
  out.wLanguage = setup_.language;
  out.dwScale = 1;
  out.dwRate = rate_;
  out.dwLength = length_;
  out.dwSuggestedBufferSize = imageSize_;
  out.dwQuality = kQuality;
  const BITMAPINFOHEADER& header = Format();
  out.rcFrame = {0, 0, header.biWidth, header.biHeight};
  for (size_t n = 0; n + 1 < std::size(out.szName) && name_[n] != 0; ++n) {
    out.szName[n] = static_cast<WCHAR>(static_cast<unsigned char>(name_[n]));
  }
  std::memcpy(info, &out, filled);
  return S_OK;
}

LONG AviDocStream::FindSample(LONG position, LONG flags) {
  // The format is set once, at position 0: a forward search from frame 5 finds nothing and returns
  // -1, while a backward one returns 0. For other searches the position itself is the answer,
  // since each frame is a key frame.
  if ((flags & kFindTypeMask) == kFindFormat) return (flags & kFindNext) != 0 && position > 0 ? -1 : 0;
  return position;
}

HRESULT AviDocStream::FillPalette() {
  // Only the header's address is handed to the source, so the entries have to follow it directly
  // in memory.
  struct {
    PaletteBuffer header{kPaletteCapacity, 0, 0};
    uint32_t entries[kPaletteCapacity] = {};
  } palette;
  const uint32_t entries = PaletteEntries();
  // With a limit of 10, a 5-frame document gives 4 and a 25-frame one gives 10. An empty document
  // gives 0 instead of wrapping below zero.
  const uint32_t last = std::min<uint32_t>(setup_.paletteMaxFrames, length_ > 0 ? length_ - 1 : 0);
  PaletteRequest request{0, last, kAllShownLayers, static_cast<uint32_t>(setup_.reduction[kParamPaletteMethod]),
                         entries, 1};
  const HRESULT answer = setup_.source->GetPalette(&palette.header, &request);
  if (FAILED(answer)) return answer;
  uint8_t* out = formatBlock_.data() + sizeof(BITMAPINFOHEADER);
  const uint32_t count = std::min(palette.header.count, entries);
  // A DIB colour is stored as blue, green, red and a reserved zero, so 0xFF102030 becomes the
  // bytes 30 20 10 00. Entries beyond the returned count keep what they held.
  for (uint32_t n = 0; n < count; ++n) {
    const uint32_t entry = palette.entries[n];
    out[n * 4] = static_cast<uint8_t>(entry);
    out[n * 4 + 1] = static_cast<uint8_t>(entry >> 8);
    out[n * 4 + 2] = static_cast<uint8_t>(entry >> 16);
    out[n * 4 + 3] = 0;
  }
  return S_OK;
}

HRESULT AviDocStream::ReadFormat(LONG position, LPVOID format, LONG* size) {
  if (size == nullptr) return AVIERR_BADPARAM;
  const auto blockSize = static_cast<LONG>(formatBlock_.size());
  // A null buffer or a zero size is a query for the size needed, not an error.
  if (format == nullptr || *size == 0) {
    *size = blockSize;
    return S_OK;
  }
  if (*size < blockSize) {
    *size = blockSize;
    return AVIERR_BUFFERTOOSMALL;
  }
  // Later positions return the block as it stands, so the whole film shares one colour table.
  if (PaletteEntries() > 0 && position == 0) {
    const HRESULT filled = FillPalette();
    if (FAILED(filled)) return filled;
  }
  std::memcpy(format, formatBlock_.data(), formatBlock_.size());
  *size = blockSize;
  return S_OK;
}

HRESULT AviDocStream::Read(LONG start, LONG, LPVOID buffer, LONG size, LONG* bytesRead, LONG* samplesRead) {
  if (start < 0 || static_cast<DWORD>(start) >= length_) return AVIERR_BADPARAM;
  auto answer = [&](LONG bytes, LONG samples, HRESULT result) {
    if (bytesRead != nullptr) *bytesRead = bytes;
    if (samplesRead != nullptr) *samplesRead = samples;
    return result;
  };
  const auto image = static_cast<LONG>(imageSize_);
  // One call delivers one frame, whatever sample count was asked for. Without a buffer, or with
  // one too small, the caller still learns the bytes that frame needs.
  if (buffer == nullptr) return answer(image, 1, S_OK);
  if (size < image) return answer(image, 1, AVIERR_BUFFERTOOSMALL);
  struct {
    PaletteBuffer header{kPaletteCapacity, 0, 0};
    uint32_t entries[kPaletteCapacity] = {};
  } palette;
  const uint32_t entries = PaletteEntries();
  palette.header.count = entries;
  const uint8_t* stored = formatBlock_.data() + sizeof(BITMAPINFOHEADER);
  for (uint32_t n = 0; n < entries; ++n) {
    // Undoes the byte order of FillPalette and makes each colour opaque: 30 20 10 becomes
    // 0xFF102030.
    palette.entries[n] = uint32_t{stored[n * 4]} | uint32_t{stored[n * 4 + 1]} << 8 |
                         uint32_t{stored[n * 4 + 2]} << 16 | 0xFF000000u;
  }
  PixelRequest request{format_, static_cast<uint32_t>(start), kAllShownLayers, buffer, imageSize_,
                       static_cast<uint32_t>(setup_.reduction[kParamDitherMode]), setup_.ditherAmount,
                       kBackgroundKeepAlpha};
  // Formats without a colour table pass null. On failure both counters stay as the caller left
  // them.
  const HRESULT read = setup_.source->ReadPixels(&request, entries > 0 ? &palette.header : nullptr);
  if (FAILED(read)) return read;
  return answer(image, 1, S_OK);
}

// The engine only reads from this stream, so the calls that would change it, and those for extra
// data, are refused.
HRESULT AviDocStream::SetFormat(LONG, LPVOID, LONG) { return AVIERR_UNSUPPORTED; }
HRESULT AviDocStream::Write(LONG, LONG, LPVOID, LONG, DWORD, LONG*, LONG*) { return AVIERR_UNSUPPORTED; }
HRESULT AviDocStream::Delete(LONG, LONG) { return AVIERR_UNSUPPORTED; }
HRESULT AviDocStream::ReadData(DWORD, LPVOID, LONG*) { return AVIERR_UNSUPPORTED; }
HRESULT AviDocStream::WriteData(DWORD, LPVOID, LONG) { return AVIERR_UNSUPPORTED; }
HRESULT AviDocStream::SetInfo(AVISTREAMINFOW*, LONG) { return AVIERR_UNSUPPORTED; }
