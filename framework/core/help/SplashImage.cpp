/*
 * Reads a bitmap into a 24-bit DIB in memory and stretches that onto a device context through
 * DrawDib. Draw does nothing until a Capture has succeeded, and the source bitmap is not needed
 * after that.
 */
#include "framework/core/help/SplashImage.h"

#include "platform/window.h"

namespace {
constexpr WORD kBitsPerPixel = 24;

// Rows are padded to whole 4-byte units: a width of 5 is 120 bits, (120 + 31) / 32 = 4 units, so
// 16 bytes.
uint32_t DibStride(int32_t width) { return ((static_cast<uint32_t>(width) * kBitsPerPixel + 31) / 32) * 4; }
}  // namespace

bool SplashImage::Capture(HBITMAP bitmap) {
  m_bits.clear();
  BITMAP info{};
  if (!bitmap || GetObjectA(HGDIOBJ(bitmap), sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) {
    return false;
  }
  m_header = BITMAPINFOHEADER{};
  m_header.biSize = sizeof m_header;
  m_header.biWidth = info.bmWidth;
  m_header.biHeight = info.bmHeight;
  m_header.biPlanes = 1;
  m_header.biBitCount = kBitsPerPixel;
  m_header.biCompression = BI_RGB;
  m_header.biSizeImage = DibStride(info.bmWidth) * static_cast<uint32_t>(info.bmHeight);
  std::vector<uint8_t> bits(m_header.biSizeImage);
  // GetDIBits may write a colour table after the header for other depths;
  // at 24 bits there is none, so the header alone is room enough.
  BITMAPINFO request{};
  request.bmiHeader = m_header;
  HDC screen = GetDC(HWND{});
  int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), bits.data(), &request, DIB_RGB_COLORS);
  ReleaseDC(HWND{}, screen);
  // A partial read counts as a failure. The pixels are still in the local buffer, so the image
  // stays empty as cleared at the start.
  if (rows != info.bmHeight) return false;
  m_bits = std::move(bits);
  return true;
}

void SplashImage::Draw(HDRAWDIB drawDib, HDC dc, int width, int height) {
  if (m_bits.empty()) return;
  DrawDibDraw(drawDib, dc, 0, 0, width, height, &m_header, m_bits.data(), 0, 0, m_header.biWidth, m_header.biHeight,
              DDF_HALFTONE);
}
