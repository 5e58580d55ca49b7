// The splash picture kept as a packed DIB for DrawDib: its pixels read back
// with GetDIBits into a 24-bit bottom-up header made for them, so each row
// sits at the DIB stride DrawDib expects and a grey picture needs no palette.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/video.h"

class SplashImage {
 public:
  // False (the image stays empty) for no bitmap or one GetDIBits cannot read.
  bool Capture(HBITMAP bitmap);
  // Stretched over width x height at (0, 0); nothing while empty.
  void Draw(HDRAWDIB drawDib, HDC dc, int width, int height);

  bool IsEmpty() const { return m_bits.empty(); }
  const BITMAPINFOHEADER& GetHeader() const { return m_header; }

 private:
  BITMAPINFOHEADER m_header{};
  std::vector<uint8_t> m_bits;
};
