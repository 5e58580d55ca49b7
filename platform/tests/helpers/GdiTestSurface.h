// A small 32-bit top-down DIB section selected into a memory DC, for reading
// back what the GDI functions drew, pixel by pixel.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A surface drawn as rows of '#' and '.'.
using Picture = std::vector<std::string>;

class GdiTestSurface {
 public:
  GdiTestSurface(int width, int height, COLORREF fill = RGB(255, 255, 255)) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(HDC());
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, HANDLE(), 0);
    previous_ = SelectObject(dc_, bitmap_);
    Fill(fill);
  }
  ~GdiTestSurface() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  GdiTestSurface(const GdiTestSurface&) = delete;
  GdiTestSurface& operator=(const GdiTestSurface&) = delete;

  HDC Dc() const { return dc_; }
  HBITMAP Bitmap() const { return bitmap_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Fill(COLORREF color) {
    for (int i = 0; i < width_ * height_; ++i) Pixels()[i] = ToPixel(color);
  }
  COLORREF At(int x, int y) const {
    uint32_t p = Pixels()[y * width_ + x];
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
  }
  uint32_t* Pixels() const { return static_cast<uint32_t*>(bits_); }
  static uint32_t ToPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

  // The surface as rows of characters: '#' where the pixel is `ink`, '.'
  // where it is anything else.
  std::vector<std::string> Picture(COLORREF ink) const {
    std::vector<std::string> rows;
    for (int y = 0; y < height_; ++y) {
      std::string row;
      for (int x = 0; x < width_; ++x) row.push_back(At(x, y) == ink ? '#' : '.');
      rows.push_back(row);
    }
    return rows;
  }
  int Count(COLORREF color) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += At(x, y) == color ? 1 : 0;
    return n;
  }

 private:
  int width_;
  int height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
  void* bits_ = nullptr;
};
