// Screen output of a Dib through DrawDib.
#include "imaging/pixels/Dib.h"

BOOL Dib::Draw(HDRAWDIB drawDib, HDC dc, int32_t x, int32_t y, bool asStored) {
  return DrawStretched(drawDib, dc, x, y, static_cast<int32_t>(Width()), static_cast<int32_t>(Height()), asStored);
}

BOOL Dib::DrawStretched(HDRAWDIB drawDib, HDC dc, int32_t x, int32_t y, int32_t width, int32_t height,
                        bool asStored) {
  if (IsEmpty() || !drawDib) return FALSE;
  BITMAPINFOHEADER* header = Header();
  // A positive height makes the same rows read bottom-up for this one call.
  if (!asStored) header->biHeight = -header->biHeight;
  const BOOL drawn = DrawDibDraw(drawDib, dc, x, y, width, height, header, pixels_, 0, 0,
                                 static_cast<int32_t>(Width()), static_cast<int32_t>(Height()), DDF_HALFTONE);
  if (!asStored) header->biHeight = -header->biHeight;
  return drawn;
}
