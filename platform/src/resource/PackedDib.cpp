/*
 * Checks a packed DIB and draws it into new bitmaps. Parse copies the header and the colours or
 * masks into the object but leaves the rows where they are, so the caller's bytes must outlive the
 * use of Bits and Create. Create relies on a Parse that returned true.
 */
#include "resource/PackedDib.h"

#include <cstring>

#include "gdi/DibFormat.h"

namespace platform {

namespace {
constexpr int kMaskBytes = 3 * sizeof(DWORD);
}  // namespace

bool PackedDib::Parse(const BYTE* data, uint64_t size) {
  if (data == nullptr || size < sizeof(BITMAPINFOHEADER)) return false;
  std::memcpy(&info_.header, data, sizeof(BITMAPINFOHEADER));
  const BITMAPINFOHEADER& header = info_.header;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size) return false;
  // Taken now because header refers to info_.header, whose biSize is overwritten further down.
  uint64_t at = header.biSize;
  // Up to 8 bits, a count of 0 means the full table: 4 bits give 16 colours and 8 bits give 256.
  int colors = header.biBitCount <= 8 ? (header.biClrUsed != 0 ? static_cast<int>(header.biClrUsed) : 1 << header.biBitCount)
                                      : static_cast<int>(header.biClrUsed);
  // A count too large for an int turns negative in the cast, hence both bounds.
  if (colors < 0 || colors > kMaxColors) return false;
  // Masks live in the colour table's place when a plain header is followed
  // by them; a larger header carries them inside.
  uint64_t tableBytes = static_cast<uint64_t>(colors) * sizeof(RGBQUAD);
  if (header.biCompression == BI_BITFIELDS) {
    if (header.biSize == sizeof(BITMAPINFOHEADER)) {
      tableBytes = kMaskBytes;
    } else if (header.biSize >= sizeof(BITMAPINFOHEADER) + kMaskBytes) {
      std::memcpy(info_.colors, data + sizeof(BITMAPINFOHEADER), kMaskBytes);
      tableBytes = 0;
    } else {
      return false;
    }
  }
  // biSize was checked against size, so the subtraction cannot wrap.
  if (size - at < tableBytes) return false;
  if (tableBytes != 0) std::memcpy(info_.colors, data + at, tableBytes);
  at += tableBytes;
  // The colours or masks now directly follow a 40-byte header in info_, whatever the source
  // header's length.
  info_.header.biSize = sizeof(BITMAPINFOHEADER);
  colorCount_ = header.biCompression == BI_BITFIELDS ? 0 : colors;
  DibFormat format;
  if (!DibFormat::FromInfo(Info(), DIB_RGB_COLORS, format) || size - at < format.ImageBytes()) return false;
  bits_ = data + at;
  return true;
}

HBITMAP PackedDib::Create(int width, int height, bool section) {
  if (width <= 0) width = Width();
  if (height <= 0) height = Height();
  HBITMAP bitmap;
  if (section) {
    InfoAndColors target = info_;
    target.header.biWidth = width;
    // Keeps the sign, so the section has the same row order as the source.
    target.header.biHeight = info_.header.biHeight < 0 ? -height : height;
    // The stored size belongs to the original dimensions and may not fit the new ones.
    target.header.biSizeImage = 0;
    bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&target), DIB_RGB_COLORS, nullptr, nullptr, 0);
  } else {
    bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  }
  if (!bitmap) return bitmap;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  StretchDIBits(dc, 0, 0, width, height, 0, 0, Width(), Height(), bits_, Info(), DIB_RGB_COLORS, SRCCOPY);
  // The bitmap is taken out of the DC before the DC is deleted, leaving it free for the caller to
  // select.
  SelectObject(dc, previous);
  DeleteDC(dc);
  return bitmap;
}

}  // namespace platform
