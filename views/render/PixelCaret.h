// The keyboard caret of a canvas: a system caret one zoomed image pixel big
// plus a margin, marked by how many client pixels the pixel covers.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"
#include "views/render/ImageView.h"

class PixelCaret {
 public:
  PixelCaret() = default;
  PixelCaret(const PixelCaret&) = delete;
  PixelCaret& operator=(const PixelCaret&) = delete;
  virtual ~PixelCaret() { Destroy(); }

  // Makes the caret again when the pixel's size or the window changed, and
  // puts it over the point.
  void Place(HWND window, const ImageView& view);
  void Destroy();
  void Show(BOOL show);
  // With clamp the point stays inside the image; then it is snapped.
  void MoveTo(int32_t x, int32_t y, const ImageView& view, BOOL clamp);
  // After a zoom or a scroll.
  void Refresh(const ImageView& view);

  // The image pixel under the caret, rows from the top.
  POINT point{};
  HWND window{};
  HBITMAP bitmap{};
  SIZE size{};
};
