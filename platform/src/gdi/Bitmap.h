// A bitmap: device-dependent (CreateBitmap, CreateCompatibleBitmap) or a DIB
// section. Its bits stay in their own layout; drawing goes through a 32-bit
// surface that is the bits themselves for 32-bit bitmaps and a working copy,
// loaded before and stored after each operation, for the other depths.
#pragma once

#include <memory>
#include <vector>

#include "gdi/DibFormat.h"
#include "gdi/GdiObject.h"
#include "gdi/Surface.h"

namespace platform {

class Bitmap : public GdiObject {
 public:
  // A device bitmap of 1, 8, 16, 24 or 32 bits; bits (rows top down, 16-bit
  // aligned) may be null for a black bitmap. Null on bad arguments.
  static std::shared_ptr<Bitmap> CreateDevice(int32_t width, int32_t height, int bitsPerPixel, const void* bits);
  static std::shared_ptr<Bitmap> CreateSection(const BITMAPINFO* info, UINT usage);

  DWORD Type() const override { return OBJ_BITMAP; }
  int Describe(int size, void* buffer) const override;

  int32_t Width() const { return format_.Width(); }
  int32_t Height() const { return format_.Height(); }
  int BitsPerPixel() const { return format_.BitsPerPixel(); }
  // A one-bit device bitmap: blits to and from it use the DC's text and
  // background colours.
  bool IsMonochrome() const { return !section_ && format_.BitsPerPixel() == 1; }
  bool IsSection() const { return section_; }
  const DibFormat& Format() const { return format_; }
  uint8_t* Bits() { return bits_.data(); }
  const uint8_t* Bits() const { return bits_.data(); }

  // The 32-bit view; Load() before reading it, Store() after writing it.
  Surface& Pixels() { return *surface_; }
  void Load();
  void Store();

 private:
  Bitmap() = default;
  void Attach();

  DibFormat format_;
  bool section_ = false;
  bool direct_ = false;
  BITMAPINFOHEADER header_{};
  std::vector<uint8_t> bits_;
  std::unique_ptr<Surface> surface_;
};

}  // namespace platform
