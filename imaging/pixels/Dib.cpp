/*
 * Owns a bitmap as two heap blocks, pixels and header with palette, and moves it to and from
 * packed clipboard blocks, DIB sections and single pixels. Create computes the layout and
 * allocates both blocks; ReadPacked and FromBitmap validate their source, call Create, then fill
 * the rows through CopyRowsFrom. Rows are held top-down, marked by a negative header height, and
 * WritePacked turns them over for export. Single pixels go through a SpanCompositor set up for a
 * span of one. A null pixel pointer means empty.
 */
#include "imaging/pixels/Dib.h"

#include "framework/core/base/Memory.h"
#include "imaging/pixels/SpanCompositor.h"

#include <cstring>
#include <limits>

namespace {

// Turns dots per inch into pixels per metre; 96 dpi gives 3779 once the fraction is cut.
constexpr double kMetresPerInch = 39.37007874015748;
constexpr uint32_t kBitFieldMaskBytes = 12;  // red, green, blue masks after a 40-byte header

// Bits are rounded up to bytes, then to a multiple of 4: 5 pixels of 24 bits take 15 bytes and a
// stride of 16. The 64-bit width keeps the product from overflowing.
uint64_t StrideOf(uint32_t bits, uint64_t width) { return (((bits * width + 7) >> 3) + 3) & ~uint64_t{3}; }

uint32_t PaletteEntriesOf(uint32_t bits) { return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0; }

template <typename T>
T ReadField(const uint8_t* block, size_t offset) {
  // Copied bytewise because a field in a foreign block need not be aligned for T.
  T value;
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}

}  // namespace

Dib::~Dib() { Free(); }

PixelFormat Dib::FormatFromBitCount(uint32_t bitCount) {
  switch (bitCount) {
    case 1: return PixelFormat::Indexed1;
    case 4: return PixelFormat::Indexed4;
    case 8: return PixelFormat::Indexed8;
    // Uncompressed 16-bit rows are 5-5-5; ReadPacked chooses the bit-field formats itself.
    case 16: return PixelFormat::Rgb555;
    case 24: return PixelFormat::Bgr24;
    case 64: return PixelFormat::Bgra64;
    default: return PixelFormat::Bgra32;
  }
}

// Returns every member to its initial value, so a failed Create or CopyTo leaves an empty Dib and
// not half of one.
void Dib::Free() {
  MemFree(pixels_);
  MemFree(info_);
  pixels_ = nullptr;
  info_ = nullptr;
  format_ = PixelFormat::Indexed1;
  headerSize_ = imageSize_ = stride_ = paletteEntries_ = 0;
  bounds_ = {};
  std::memset(masks_, 0, sizeof masks_);
}

Status Dib::Create(PixelFormat format, int32_t width, int32_t height, bool zeroFill, uint32_t xDpi, uint32_t yDpi,
                   uint32_t redMask, uint32_t greenMask, uint32_t blueMask, uint32_t alphaMask) {
  // Tested before Free, so an unknown format leaves the present image alone; the failures after
  // Free leave the Dib empty.
  if (!IsPixelFormat(static_cast<uint32_t>(format))) return kStatusFailed;
  Free();
  if (width < 0 || height < 0) return kStatusFailed;
  const uint32_t bits = PixelFormatBits(format);
  const uint64_t stride = StrideOf(bits, static_cast<uint64_t>(width));
  constexpr uint64_t kLargestImage = std::numeric_limits<uint32_t>::max() - kSpareBytes;
  // Dividing avoids an overflowing product and keeps the image size plus the spare bytes within 32
  // bits.
  if (height != 0 && stride > kLargestImage / static_cast<uint64_t>(height)) return kStatusFailed;
  const uint64_t imageSize = stride * static_cast<uint64_t>(height);
  masks_[0] = redMask;
  masks_[1] = greenMask;
  masks_[2] = blueMask;
  masks_[3] = alphaMask;
  format_ = format;
  stride_ = static_cast<uint32_t>(stride);
  imageSize_ = static_cast<uint32_t>(imageSize);
  paletteEntries_ = PaletteEntriesOf(bits);
  // An 8-bit image has 40 + 4 x 256 = 1064 bytes here; formats without a palette have just the 40.
  headerSize_ = sizeof(BITMAPINFOHEADER) + 4 * paletteEntries_;
  pixels_ = static_cast<uint8_t*>(MemAlloc(size_t{imageSize_} + kSpareBytes));
  info_ = static_cast<uint8_t*>(MemAlloc(size_t{headerSize_} + kSpareBytes));
  if (pixels_ == nullptr || info_ == nullptr) {
    Free();
    return kStatusFailed;
  }
  // Without zeroFill the pixels are whatever MemAlloc returned, which suits callers that overwrite
  // every row.
  if (zeroFill) std::memset(pixels_, 0, imageSize_);
  // The palette starts zeroed so that entries a caller leaves alone read as black.
  std::memset(info_, 0, headerSize_);
  bounds_ = {0, 0, width, height};
  BITMAPINFOHEADER& header = *Header();
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  // Negative marks the rows as top-down.
  header.biHeight = -height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bits);
  header.biCompression = BI_RGB;
  header.biSizeImage = imageSize_;
  header.biXPelsPerMeter = static_cast<LONG>(xDpi * kMetresPerInch);
  header.biYPelsPerMeter = static_cast<LONG>(yDpi * kMetresPerInch);
  return kStatusOk;
}

Status Dib::CopyTo(Dib* other) const {
  if (other == nullptr) return kStatusFailed;
  // Must come before the Free below, which would otherwise destroy the source.
  if (other == this) return kStatusOk;
  other->Free();
  // Copying an empty Dib succeeds and leaves the target empty.
  if (IsEmpty()) return kStatusOk;
  other->pixels_ = static_cast<uint8_t*>(MemAlloc(size_t{imageSize_} + kSpareBytes));
  other->info_ = static_cast<uint8_t*>(MemAlloc(size_t{headerSize_} + kSpareBytes));
  if (other->pixels_ == nullptr || other->info_ == nullptr) {
    other->Free();
    return kStatusFailed;
  }
  std::memcpy(other->pixels_, pixels_, imageSize_);
  std::memcpy(other->info_, info_, headerSize_);
  other->format_ = format_;
  other->headerSize_ = headerSize_;
  other->imageSize_ = imageSize_;
  other->stride_ = stride_;
  other->paletteEntries_ = paletteEntries_;
  other->bounds_ = bounds_;
  std::memcpy(other->masks_, masks_, sizeof masks_);
  return kStatusOk;
}

uint64_t Dib::PackedSize() const { return uint64_t{headerSize_} + imageSize_; }

void Dib::WritePacked(uint8_t* out) const {
  std::memcpy(out, info_, headerSize_);
  // The header is patched in a copy, so this Dib keeps its negative height while the exported one
  // reads as bottom-up.
  BITMAPINFOHEADER header = *Header();
  header.biHeight = bounds_.bottom;
  std::memcpy(out, &header, sizeof header);
  uint8_t* rows = out + headerSize_;
  const uint32_t height = Height();
  // With three rows, row 0 is written to slot 2 and row 2 to slot 0.
  for (uint32_t y = 0; y < height; ++y) std::memcpy(rows + uint64_t{stride_} * (height - 1 - y), Row(y), stride_);
}

// The caller owns the returned block and must free it unless the clipboard takes it over.
HGLOBAL Dib::ExportPacked() const {
  if (IsEmpty()) return HGLOBAL{};
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, PackedSize());
  if (!block) return HGLOBAL{};
  auto* out = static_cast<uint8_t*>(GlobalLock(block));
  if (out == nullptr) {
    GlobalFree(block);
    return HGLOBAL{};
  }
  WritePacked(out);
  GlobalUnlock(block);
  return block;
}

Status Dib::ImportPacked(HGLOBAL block) {
  const auto* data = static_cast<const uint8_t*>(GlobalLock(block));
  if (data == nullptr) return kStatusFailed;
  // GlobalSize reports the allocated size, which may exceed what was asked for, so ReadPacked
  // treats it as an upper bound and not as the exact length. The block stays the caller's.
  const Status status = ReadPacked(data, GlobalSize(block));
  GlobalUnlock(block);
  return status;
}

// Every check on the block comes before Create, so a rejected block leaves the present image
// untouched.
Status Dib::ReadPacked(const uint8_t* block, uint64_t size) {
  if (block == nullptr || size < sizeof(BITMAPINFOHEADER)) return kStatusInvalidArgument;
  BITMAPINFOHEADER header;
  std::memcpy(&header, block, sizeof header);
  if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) return kStatusUnsupported;
  const bool bitFields = header.biCompression == BI_BITFIELDS;
  PixelFormat format = FormatFromBitCount(header.biBitCount);
  uint32_t masks[3] = {};
  if (bitFields) {
    if (header.biBitCount != 16 && header.biBitCount != 32) return kStatusFailed;
    format = header.biBitCount == 16 ? PixelFormat::BitFields16 : PixelFormat::BitFields32;
  }
  // A header longer than 40 bytes carries the masks itself; a 40-byte one is
  // followed by them.
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size) return kStatusInvalidArgument;
  uint64_t offset = header.biSize;
  if (bitFields) {
    if (size < sizeof(BITMAPINFOHEADER) + kBitFieldMaskBytes) return kStatusInvalidArgument;
    // The masks sit at byte 40 in both layouts, inside a longer header or right after a short one.
    // Only in the second case do they push the palette back, to offset 52.
    for (uint32_t i = 0; i < 3; ++i) masks[i] = ReadField<uint32_t>(block, sizeof(BITMAPINFOHEADER) + 4 * i);
    if (header.biSize == sizeof(BITMAPINFOHEADER)) offset += kBitFieldMaskBytes;
  }
  // The smallest LONG has no positive counterpart, so it can't be negated below.
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == std::numeric_limits<LONG>::min()) {
    return kStatusInvalidArgument;
  }
  const bool bottomUp = header.biHeight > 0;
  const int32_t height = bottomUp ? header.biHeight : -header.biHeight;
  const uint32_t bits = PixelFormatBits(format);
  const uint32_t entries = PaletteEntriesOf(bits);
  // Zero colours used means the full table for the bit count. A count given with a format that has
  // no palette still moves the rows along.
  const uint64_t paletteCount = header.biClrUsed != 0 ? header.biClrUsed : entries;
  const uint64_t paletteOffset = offset;
  offset += 4 * paletteCount;
  const uint64_t stride = StrideOf(bits, static_cast<uint64_t>(header.biWidth));
  // The first test keeps the subtraction from wrapping, and dividing by the stride avoids a height
  // x stride overflow. The stride is at least 4 because the width is at least 1.
  if (offset > size || static_cast<uint64_t>(height) > (size - offset) / stride) return kStatusInvalidArgument;

  // The 75 dpi only fill the arguments; the source's own resolution replaces them below.
  const Status status = Create(format, header.biWidth, height, false, 75, 75, masks[0], masks[1], masks[2], 0);
  if (status != kStatusOk) return status;
  Header()->biXPelsPerMeter = header.biXPelsPerMeter;
  Header()->biYPelsPerMeter = header.biYPelsPerMeter;
  // An 8-bit block with 16 colours used fills 16 entries and leaves the other 240 black; entries
  // beyond the format's own count are skipped.
  const uint64_t copied = paletteCount < entries ? paletteCount : entries;
  std::memcpy(Palette(), block + paletteOffset, 4 * copied);
  CopyRowsFrom(block + offset, stride_, bottomUp);
  return kStatusOk;
}

// Reads stride_ bytes from each source row, so sourceStride must not be smaller. Bottom-up with
// three rows, row 0 comes from source row 2.
void Dib::CopyRowsFrom(const uint8_t* rows, uint64_t sourceStride, bool bottomUp) {
  const uint32_t height = Height();
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t source = bottomUp ? height - 1 - y : y;
    std::memcpy(Row(y), rows + sourceStride * source, stride_);
  }
}

Status Dib::FromBitmap(HBITMAP section) {
  DIBSECTION info{};
  // GetObject fills a whole DIBSECTION only for a DIB section; an ordinary bitmap returns a
  // smaller size and is refused.
  if (GetObjectA(section, sizeof info, &info) != static_cast<int>(sizeof info) || info.dsBm.bmBits == nullptr) {
    return kStatusFailed;
  }
  const BITMAPINFOHEADER& header = info.dsBmih;
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == std::numeric_limits<LONG>::min()) {
    return kStatusFailed;
  }
  const bool bottomUp = header.biHeight > 0;
  const Status status =
      Create(FormatFromBitCount(header.biBitCount), header.biWidth, bottomUp ? header.biHeight : -header.biHeight,
             false, 75, 75);
  if (status != kStatusOk) return status;
  // A source row shorter than stride_ would be read past its end. The test needs the stride Create
  // has computed, so a refusal here has to free the new image.
  if (info.dsBm.bmWidthBytes < 0 || static_cast<uint32_t>(info.dsBm.bmWidthBytes) < stride_) {
    Free();
    return kStatusFailed;
  }
  Header()->biXPelsPerMeter = header.biXPelsPerMeter;
  Header()->biYPelsPerMeter = header.biYPelsPerMeter;
  CopyRowsFrom(static_cast<const uint8_t*>(info.dsBm.bmBits), static_cast<uint64_t>(info.dsBm.bmWidthBytes), bottomUp);
  return kStatusOk;
}

// Store writes the span into the bitmap and fetch reads the bitmap into it. The span holds one
// BGRA pixel, 4 bytes or 8 when wide. The method can be const because it changes the pixel block
// and none of the members.
Status Dib::ConvertPixel(POINT point, bool wide, void* span, bool store) const {
  if (IsEmpty() || point.x < 0 || point.y < 0 || point.x >= bounds_.right || point.y >= bounds_.bottom) {
    return kStatusFailed;
  }
  SpanCompositor compositor;
  Status status = compositor.Setup(static_cast<uint32_t>(format_), wide ? kSpanFlags64 : kSpanFlags32, nullptr,
                                   masks_[0], masks_[1], masks_[2], masks_[3]);
  if (status != kStatusOk) return status;
  status = compositor.PrepareInversePalette(Palette(), paletteEntries_);
  if (status == kStatusOk) {
    // The row pointer stays at the start of the row and x selects the pixel, since in 1-bit and
    // 4-bit formats a pixel has no byte address of its own.
    compositor.row = Row(static_cast<uint32_t>(point.y));
    compositor.x = static_cast<uint32_t>(point.x);
    compositor.n = 1;
    if (store) {
      compositor.store(compositor, span);
    } else {
      compositor.fetch(compositor, span);
    }
  }
  // Reached whether or not the preparation succeeded, so the inverse palette is released on both
  // paths.
  compositor.ReleaseInversePalette();
  return status;
}

Status Dib::SetPixel32(POINT point, uint32_t bgra) { return ConvertPixel(point, false, &bgra, true); }

Status Dib::SetPixel64(POINT point, const uint16_t bgra[4]) {
  // ConvertPixel takes a writable span for both directions, so the constant input is copied first.
  uint16_t span[4] = {bgra[0], bgra[1], bgra[2], bgra[3]};
  return ConvertPixel(point, true, span, true);
}

Status Dib::GetPixel32(POINT point, uint32_t* bgra) const { return ConvertPixel(point, false, bgra, false); }
