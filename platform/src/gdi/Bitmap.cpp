/*
 * Creates bitmaps and keeps two forms of their pixels in step: the bits in their own depth and row
 * order, and a 32-bit surface for drawing. Both factories fill in the format, allocate zeroed bits
 * and then call Attach, which decides whether the surface lies directly over the bits or is a
 * separate copy. Load and Store convert between the two forms only in the second case. Describe
 * reports the result as a BITMAP or DIBSECTION.
 */
#include "gdi/Bitmap.h"

#include <cstring>

namespace platform {

namespace {

constexpr int32_t kMaxDeviceDimension = 32768;

}  // namespace

std::shared_ptr<Bitmap> Bitmap::CreateDevice(int32_t width, int32_t height, int bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || width > kMaxDeviceDimension || height > kMaxDeviceDimension) return nullptr;
  if (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
    return nullptr;
  std::shared_ptr<Bitmap> bitmap(new Bitmap());
  bitmap->format_ = DibFormat::Device(width, height, bitsPerPixel);
  bitmap->bits_.assign(bitmap->format_.ImageBytes(), 0);
  // The caller's buffer must hold the full ImageBytes of the device format, since its size is not
  // passed in.
  if (bits != nullptr) std::memcpy(bitmap->bits_.data(), bits, bitmap->bits_.size());
  bitmap->Attach();
  return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::CreateSection(const BITMAPINFO* info, UINT usage) {
  DibFormat format;
  if (!DibFormat::FromInfo(info, usage, format)) return nullptr;
  std::shared_ptr<Bitmap> bitmap(new Bitmap());
  bitmap->format_ = std::move(format);
  bitmap->section_ = true;
  bitmap->header_ = info->bmiHeader;
  // The caller's header may be a longer variant; the kept copy is only a BITMAPINFOHEADER, so its
  // size field must say so.
  bitmap->header_.biSize = sizeof(BITMAPINFOHEADER);
  bitmap->header_.biSizeImage = static_cast<DWORD>(bitmap->format_.ImageBytes());
  bitmap->bits_.assign(bitmap->format_.ImageBytes(), 0);
  bitmap->Attach();
  return bitmap;
}

// Runs once format_ and bits_ are final: a direct surface keeps a raw pointer into bits_, so
// resizing the vector later would leave it dangling.
void Bitmap::Attach() {
  const DWORD* m = format_.Masks();
  direct_ = format_.BitsPerPixel() == 32 &&
            (format_.Compression() == BI_RGB || (m[0] == 0xFF0000u && m[1] == 0xFF00u && m[2] == 0xFFu));
  if (direct_) {
    uint8_t* top = bits_.data() + format_.RowOffset(0);
    // Surface row 0 is the top row. In a bottom-up bitmap that row lies last in memory, so the
    // stride is negative and each further row is found RowBytes earlier.
    ptrdiff_t stride = format_.TopDown() ? static_cast<ptrdiff_t>(format_.RowBytes())
                                         : -static_cast<ptrdiff_t>(format_.RowBytes());
    surface_ = std::make_unique<Surface>(Width(), Height(), top, stride);
  } else {
    surface_ = std::make_unique<Surface>(Width(), Height());
    Load();
  }
}

void Bitmap::Load() {
  if (direct_) return;
  for (int32_t y = 0; y < Height(); ++y) format_.DecodeRow(bits_.data() + format_.RowOffset(y), 0, Width(), surface_->Row(y));
}

void Bitmap::Store() {
  if (direct_) return;
  for (int32_t y = 0; y < Height(); ++y) format_.EncodeRow(surface_->Row(y), Width(), bits_.data() + format_.RowOffset(y));
}

int Bitmap::Describe(int size, void* buffer) const {
  BITMAP bm{};
  bm.bmType = 0;
  bm.bmWidth = Width();
  bm.bmHeight = Height();
  bm.bmWidthBytes = static_cast<LONG>(section_ ? format_.RowBytes() : DibFormat::Device(Width(), 1, BitsPerPixel()).RowBytes());
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(BitsPerPixel());
  bm.bmBits = section_ ? const_cast<uint8_t*>(bits_.data()) : nullptr;
  // A section answers with a DIBSECTION when the buffer has room for it or when only the size is
  // asked; a smaller buffer gets the plain BITMAP part below.
  if (section_ && (buffer == nullptr || size >= static_cast<int>(sizeof(DIBSECTION)))) {
    if (buffer == nullptr) return sizeof(DIBSECTION);
    DIBSECTION ds{};
    ds.dsBm = bm;
    ds.dsBmih = header_;
    if (format_.Compression() == BI_BITFIELDS) std::memcpy(ds.dsBitfields, format_.Masks(), sizeof ds.dsBitfields);
    std::memcpy(buffer, &ds, sizeof ds);
    return sizeof ds;
  }
  if (buffer == nullptr) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  std::memcpy(buffer, &bm, sizeof bm);
  return sizeof bm;
}

}  // namespace platform
