// A 32-bit pixel surface: rows of B, G, R, A bytes (one uint32_t 0xAARRGGBB
// per pixel). The stride is in bytes and may be negative, which is how a
// bottom-up DIB section is seen top row first.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace platform {

class ChangedArea;

class Surface {
 public:
  Surface() = default;
  // A surface that owns its pixels, cleared to zero.
  Surface(int32_t width, int32_t height);
  // A view of pixels owned by someone else; row 0 starts at `topRow`.
  Surface(int32_t width, int32_t height, void* topRow, ptrdiff_t stride);

  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  ptrdiff_t Stride() const { return stride_; }
  RECT Bounds() const { return RECT{0, 0, width_, height_}; }

  uint32_t* Row(int32_t y) { return reinterpret_cast<uint32_t*>(top_ + y * stride_); }
  const uint32_t* Row(int32_t y) const { return reinterpret_cast<const uint32_t*>(top_ + y * stride_); }
  uint32_t& At(int32_t x, int32_t y) { return Row(y)[x]; }
  uint32_t At(int32_t x, int32_t y) const { return Row(y)[x]; }

  // Drawing that changes pixels notes where in `area`, which outlives the
  // surface; only a surface a display shows has one.
  void SetChangedArea(ChangedArea* area) { changed_ = area; }
  void NoteChanged(const RECT& rect);

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  ptrdiff_t stride_ = 0;
  uint8_t* top_ = nullptr;
  std::vector<uint32_t> owned_;
  // Other threads may be drawing when a display starts to look.
  std::atomic<ChangedArea*> changed_{nullptr};
};

// COLORREF is 0x00BBGGRR; a surface pixel is 0xAARRGGBB. GDI writes alpha 0.
constexpr uint32_t PixelFromColor(COLORREF color) {
  return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
constexpr COLORREF ColorFromPixel(uint32_t pixel) {
  return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
}

}  // namespace platform
