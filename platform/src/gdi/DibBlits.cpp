// Drawing packed DIB rows onto DCs and reading bitmaps back as DIB rows.
#include <cstring>

#include "gdi/Bitmap.h"
#include "gdi/Blitter.h"

using namespace platform;

namespace {

// A DIB's rows as a blit source. rowOf maps an image row (0 = top) to its
// bytes, or null when the caller did not pass that row.
BlitSource DibSource(const DibFormat& format, std::function<const uint8_t*(int32_t)> rowOf) {
  BlitSource source;
  source.width = format.Width();
  source.height = format.Height();
  bool direct = format.BitsPerPixel() == 32 && format.Compression() == BI_RGB;
  // The closure refers to format rather than copying it, so the caller's DibFormat must outlive
  // the source. Rows of 32-bit BI_RGB are handed out in place; other rows are decoded into
  // scratch, which must hold a full image width.
  source.row = [&format, rowOf = std::move(rowOf), direct](int32_t y, uint32_t* scratch) -> const uint32_t* {
    const uint8_t* bytes = rowOf(y);
    if (bytes == nullptr) return nullptr;
    if (direct) return reinterpret_cast<const uint32_t*>(bytes);
    format.DecodeRow(bytes, 0, format.Width(), scratch);
    return scratch;
  };
  return source;
}

// Source rectangles of bottom-up DIBs are measured from the bottom row.
int32_t TopOfSourceRect(const DibFormat& format, int32_t y, int32_t height) {
  // In a bottom-up image of 100 rows, a rectangle at y = 10 with height 20 starts at row 100 - 10
  // - 20 = 70 from the top.
  return format.TopDown() ? y : format.Height() - y - height;
}

}  // namespace

int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  auto context = DeviceContext::Find(dc);
  DibFormat format;
  if (!context || bits == nullptr || !DibFormat::FromInfo(info, usage, format)) return 0;
  // The target's destructor stores the pixels back, so the drawing is complete only once this
  // function returns.
  DrawTarget target(*context, true);
  if (!target.Ok()) return 0;
  const auto* base = static_cast<const uint8_t*>(bits);
  BlitSource source = DibSource(format, [&format, base](int32_t row) { return base + format.RowOffset(row); });
  int32_t top = TopOfSourceRect(format, sourceY, sourceHeight < 0 ? -sourceHeight : sourceHeight);
  // A negative height walks the rectangle backwards, so the start moves to its last row: with top
  // 70 and height -20 it becomes 89.
  if (sourceHeight < 0) top += -sourceHeight - 1;
  Blit(target, BlitRect{x, y, width, height}, &source, BlitRect{sourceX, top, sourceWidth, sourceHeight}, rop);
  // The result is the number of source rows asked for, even when clipping hid some or all of them.
  return sourceHeight < 0 ? -sourceHeight : sourceHeight;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto context = DeviceContext::Find(dc);
  DibFormat format;
  if (!context || bits == nullptr || !DibFormat::FromInfo(info, usage, format)) return 0;
  // Limiting the unsigned sizes to the image also makes the later casts to int32_t fit.
  if (width > static_cast<DWORD>(format.Width()) || height > static_cast<DWORD>(format.Height())) {
    width = std::min<DWORD>(width, static_cast<DWORD>(format.Width()));
    height = std::min<DWORD>(height, static_cast<DWORD>(format.Height()));
  }
  DrawTarget target(*context, true);
  if (!target.Ok()) return 0;
  const auto* base = static_cast<const uint8_t*>(bits);
  int32_t rows = format.Height();
  // The buffer holds scan lines startScan .. startScan + scanLines - 1, the
  // first of them first; scan 0 is the bottom row of a bottom-up DIB.
  BlitSource source = DibSource(format, [&format, base, rows, startScan, scanLines](int32_t row) -> const uint8_t* {
    // With 100 bottom-up rows, startScan 20 and scanLines 10, image row 79 is scan 20 and lies at
    // the start of the buffer, row 70 is scan 29, and row 69 yields null. The 64-bit sum keeps
    // startScan + scanLines from wrapping.
    int64_t scan = format.TopDown() ? row : rows - 1 - row;
    if (scan < startScan || scan >= static_cast<int64_t>(startScan) + scanLines) return nullptr;
    return base + static_cast<size_t>(scan - startScan) * format.RowBytes();
  });
  auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  Blit(target, BlitRect{x, y, w, h}, &source, BlitRect{sourceX, TopOfSourceRect(format, sourceY, h), w, h}, SRCCOPY);
  return static_cast<int>(scanLines);
}

// Works in three modes: a zero bit count asks for the bitmap's description, null bits ask for the
// completed header and colour table, and otherwise rows are encoded too. The header is completed
// before it is parsed, so that the rows match what the caller reads in it.
int GetDIBits(HDC dc, HBITMAP handle, UINT startScan, UINT scanLines, LPVOID bits, BITMAPINFO* info, UINT usage) {
  auto bitmap = FindGdiObject<Bitmap>(handle);
  if (!DeviceContext::Find(dc) || !bitmap || info == nullptr || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (h.biBitCount == 0) {
    // Only the bitmap's own description is asked for.
    const DibFormat& own = bitmap->Format();
    h.biWidth = bitmap->Width();
    h.biHeight = bitmap->Height();
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitmap->BitsPerPixel());
    h.biCompression = own.BitsPerPixel() == 16 || own.Compression() == BI_BITFIELDS ? BI_BITFIELDS : BI_RGB;
    h.biSizeImage = static_cast<DWORD>(DibFormat::AlignedRowBytes(bitmap->Width(), bitmap->BitsPerPixel()) * bitmap->Height());
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    // The masks go directly behind the header, so the caller's buffer needs twelve more bytes
    // there.
    if (h.biCompression == BI_BITFIELDS)
      std::memcpy(reinterpret_cast<uint8_t*>(info) + h.biSize, own.Masks(), 3 * sizeof(DWORD));
    return 1;
  }
  uint8_t* table = reinterpret_cast<uint8_t*>(info) + h.biSize;
  if ((h.biCompression == BI_BITFIELDS) && (h.biBitCount == 16 || h.biBitCount == 32)) {
    DWORD masks[3];
    std::memcpy(masks, table, sizeof masks);
    if (masks[0] == 0 && masks[1] == 0 && masks[2] == 0) {
      const DWORD defaults16[3] = {0xF800u, 0x07E0u, 0x001Fu};
      const DWORD defaults32[3] = {0xFF0000u, 0x00FF00u, 0x0000FFu};
      std::memcpy(table, h.biBitCount == 16 ? defaults16 : defaults32, sizeof masks);
    }
  }
  if (h.biBitCount <= 8 && h.biBitCount > 0) {
    // The colour table: the bitmap's own one when the depths agree.
    std::vector<uint32_t> palette = bitmap->BitsPerPixel() == h.biBitCount && !bitmap->Format().Palette().empty()
                                        ? bitmap->Format().Palette()
                                        : DibFormat::DefaultPalette(h.biBitCount);
    // A monochrome bitmap reports black and white here, whatever palette it carries.
    if (bitmap->IsMonochrome() && h.biBitCount == 1) palette = {0x000000u, 0xFFFFFFu};
    for (size_t i = 0; i < palette.size() && i < (1u << h.biBitCount); ++i) {
      RGBQUAD q{static_cast<BYTE>(palette[i]), static_cast<BYTE>(palette[i] >> 8), static_cast<BYTE>(palette[i] >> 16), 0};
      // FromInfo reads this table back below, so EncodeRow picks its indices from the very colours
      // the caller receives.
      std::memcpy(table + 4 * i, &q, sizeof q);
    }
    // Zero means a full table, so FromInfo takes in each entry just written.
    h.biClrUsed = 0;
  }
  DibFormat format;
  if (h.biWidth != bitmap->Width()) h.biWidth = bitmap->Width();
  if (!DibFormat::FromInfo(info, usage, format)) return 0;
  h.biSizeImage = static_cast<DWORD>(format.ImageBytes());
  if (bits == nullptr) return 1;
  // The 32-bit pixels must be loaded from the bitmap's own depth before rows are read from them.
  bitmap->Load();
  const Surface& pixels = bitmap->Pixels();
  auto* out = static_cast<uint8_t*>(bits);
  UINT done = 0;
  for (UINT k = 0; k < scanLines; ++k) {
    int64_t scan = static_cast<int64_t>(startScan) + k;
    // Stops at the shorter of the two heights. For a bitmap and header of 10 rows, startScan 8
    // with 5 lines copies scans 8 and 9 and returns 2.
    if (scan >= format.Height() || scan >= bitmap->Height()) break;
    int32_t row = format.TopDown() ? static_cast<int32_t>(scan) : bitmap->Height() - 1 - static_cast<int32_t>(scan);
    // Output is placed by k, not by scan, so the first requested line lands at the start of the
    // buffer.
    format.EncodeRow(pixels.Row(row), bitmap->Width(), out + static_cast<size_t>(k) * format.RowBytes());
    ++done;
  }
  return static_cast<int>(done);
}
