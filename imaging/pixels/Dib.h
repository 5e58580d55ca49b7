// A plain bitmap in one pixel format: a 40-byte bitmap header with its
// palette and one block of top-down pixel rows padded to 4 bytes. The
// exchange form between document pixels and the outside (clipboard, DIB
// sections, small scratch images).
#pragma once

#include "imaging/pixels/PixelFormat.h"
#include "imaging/base/Status.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/video.h"

#include <cstdint>

class Dib {
 public:
  // Both blocks are allocated this much larger than they need to be.
  static constexpr uint32_t kSpareBytes = 64;

  Dib() = default;
  ~Dib();
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;

  // The format an imported bit count maps to (anything unknown is 32-bit).
  static PixelFormat FormatFromBitCount(uint32_t bitCount);

  void Free();
  // The palette is left for the caller to fill.
  Status Create(PixelFormat format, int32_t width, int32_t height, bool zeroFill, uint32_t xDpi, uint32_t yDpi,
                uint32_t redMask = 0, uint32_t greenMask = 0, uint32_t blueMask = 0, uint32_t alphaMask = 0);
  Status CopyTo(Dib* other) const;
  // A top-down copy of a DIB section's pixels that keeps its pixels per
  // metre. The section's colour table is not reachable through its handle,
  // so an indexed copy starts with a black palette for the caller to fill.
  Status FromBitmap(HBITMAP section);

  // The packed DIB of the clipboard in a movable, shareable global block:
  // header, palette, then the rows bottom-up with a positive height, as every
  // other program expects. Null when empty or out of memory.
  HGLOBAL ExportPacked() const;
  // Reads a packed DIB from any program: top-down or bottom-up rows, BI_RGB
  // or BI_BITFIELDS, every size checked against the block before anything is
  // copied.
  Status ImportPacked(HGLOBAL block);

  // One pixel through the span conversion of the Dib's format; a point
  // outside the bitmap gives kStatusFailed.
  Status SetPixel32(POINT point, uint32_t bgra);
  Status SetPixel64(POINT point, const uint16_t bgra[4]);
  Status GetPixel32(POINT point, uint32_t* bgra) const;

  // The whole image at (x, y) through the process's DrawDib handle. With
  // asStored false the rows are shown bottom-up (the first row at the
  // bottom). The DrawDibDraw answer; FALSE when empty or without a handle.
  BOOL Draw(HDRAWDIB drawDib, HDC dc, int32_t x, int32_t y, bool asStored);
  // The whole image stretched into the rectangle, halftoned.
  BOOL DrawStretched(HDRAWDIB drawDib, HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, bool asStored);

  PixelFormat Format() const { return format_; }
  bool IsEmpty() const { return pixels_ == nullptr; }
  uint8_t* Pixels() const { return pixels_; }
  uint8_t* Row(uint32_t y) const { return pixels_ + uint64_t{stride_} * y; }
  BITMAPINFOHEADER* Header() const { return reinterpret_cast<BITMAPINFOHEADER*>(info_); }
  uint32_t* Palette() const { return reinterpret_cast<uint32_t*>(info_ + sizeof(BITMAPINFOHEADER)); }
  uint32_t HeaderSize() const { return headerSize_; }
  uint32_t ImageSize() const { return imageSize_; }
  uint32_t Stride() const { return stride_; }
  uint32_t PaletteEntries() const { return paletteEntries_; }
  uint32_t Width() const { return static_cast<uint32_t>(bounds_.right); }
  uint32_t Height() const { return static_cast<uint32_t>(bounds_.bottom); }
  const RECT& Bounds() const { return bounds_; }
  const uint32_t* Masks() const { return masks_; }

 private:
  PixelFormat format_ = PixelFormat::Indexed1;
  uint8_t* pixels_ = nullptr;
  uint8_t* info_ = nullptr;
  uint32_t headerSize_ = 0;
  uint32_t imageSize_ = 0;
  uint32_t stride_ = 0;
  uint32_t paletteEntries_ = 0;
  RECT bounds_ = {};
  uint32_t masks_[4] = {};  // red, green, blue, alpha

  uint64_t PackedSize() const;
  void WritePacked(uint8_t* out) const;
  Status ReadPacked(const uint8_t* block, uint64_t size);
  // Copies Height() rows of `sourceStride` bytes into the top-down rows.
  void CopyRowsFrom(const uint8_t* rows, uint64_t sourceStride, bool bottomUp);
  Status ConvertPixel(POINT point, bool wide, void* span, bool store) const;
};
