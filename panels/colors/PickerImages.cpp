/*
 * Computes the pickers' pictures as 32-bit pixels in memory and paints them. The two Build
 * functions size an image and fill it, the cylinder from CylinderColor, the standard shades by
 * mixing three colours along each row. CompositeOverChecker turns a picture with transparency into
 * an opaque one for Draw to stretch onto the screen. Nothing is kept between calls; the images
 * belong to the caller.
 */
#include "panels/colors/PickerImages.h"

#include <algorithm>

#include "imaging/pixels/Hsl.h"

namespace {
uint32_t Pack(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

uint32_t Channel(uint32_t color, int shift) { return (color >> shift) & 0xFF; }

uint32_t FromHsl(int hue, int lightness, int saturation) {
  // HslToRgb8 takes lightness, saturation, hue and alpha and gives blue, green and red, so neither
  // array follows the order of the parameters.
  const uint8_t lsha[4] = {static_cast<uint8_t>(lightness), static_cast<uint8_t>(saturation),
                           static_cast<uint8_t>(hue), 255};
  uint8_t bgra[4];
  HslToRgb8(lsha, bgra);
  return Pack(255, bgra[2], bgra[1], bgra[0]);
}

// Channel by channel, with a weight in 256ths of the way from a to b.
uint32_t Mix(uint32_t a, uint32_t b, int weight) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Signed, since the step may go down: from 200 to 100 at weight 128 gives 200 - 50 = 150.
    const int from = static_cast<int>(Channel(a, shift)), to = static_cast<int>(Channel(b, shift));
    out |= static_cast<uint32_t>(from + (to - from) * weight / 256) << shift;
  }
  return out;
}

// Each channel, alpha included, moved t/256 of the way to white, or to 0.
uint32_t Tint(uint32_t color, int t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t v = Channel(color, shift);
    out |= (v + (255 - v) * static_cast<uint32_t>(t) / 256) << shift;
  }
  return out;
}

uint32_t Shade(uint32_t color, int t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t v = Channel(color, shift);
    out |= (v - v * static_cast<uint32_t>(t) / 256) << shift;
  }
  return out;
}

uint32_t FromColorRef(COLORREF color) { return Pack(255, GetRValue(color), GetGValue(color), GetBValue(color)); }
}  // namespace

void PickerImage::Resize(int w, int h) {
  // The old pixels are lost, and a negative size becomes an empty image instead of a huge
  // allocation.
  width = std::max(w, 0);
  height = std::max(h, 0);
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

void PickerImage::Draw(HDC dc, const RECT& rect) const {
  if (width <= 0 || height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A positive height marks the bitmap as bottom-up, which matches the row order of pixels.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  StretchDIBits(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0, width, height,
                pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

uint32_t CylinderColor(uint32_t mode, int a, int b) {
  switch (mode) {
    case 0:
      // Saturation climbs with b from 0 to 254 at b = 127, then falls from 255 at b = 128 to 1 at
      // b = 255.
      return FromHsl(a, b, b < 128 ? 2 * b : 511 - 2 * b);
    case 1:
      return Pack(255, static_cast<uint32_t>(a), static_cast<uint32_t>(a), static_cast<uint32_t>(a));
    case 2:
      return Pack(255, static_cast<uint32_t>(a), static_cast<uint32_t>(b), 0);
    case 3:
      return Pack(255, static_cast<uint32_t>(a), 0, static_cast<uint32_t>(b));
    case 4:
      return Pack(255, 0, static_cast<uint32_t>(a), static_cast<uint32_t>(b));
    default:
      return FromHsl(a, b, 64);
  }
}

void BuildCylinderImage(uint32_t mode, bool rotated, PickerImage& image) {
  image.Resize(kCylinderSide, kCylinderSide);
  for (int a = 0; a < kCylinderSide; ++a) {
    for (int b = 0; b < kCylinderSide; ++b) {
      const int x = rotated ? b : a;
      const int y = 255 - (rotated ? a : b);
      image.pixels[static_cast<size_t>(y) * kCylinderSide + static_cast<size_t>(x)] = CylinderColor(mode, a, b);
    }
  }
}

void BuildShadeImage(uint32_t base, uint32_t lowerMode, int width, int height, PickerImage& image) {
  image.Resize(width, height);
  if (width <= 0 || height <= 0) return;
  for (int r = 0; r < height; ++r) {
    uint32_t* row = &image.pixels[static_cast<size_t>(height - 1 - r) * static_cast<size_t>(width)];
    if (lowerMode == kShadeLinear) {
      const uint32_t rgb = base & 0x00FFFFFFu;
      for (int x = 0; x < width; ++x) {
        // Both ends are settled first, so the division is not reached with a width of 1 or 2. In a
        // width of 102, x = 50 gets 254 * 50 / 100 = 127.
        const uint32_t alpha = x == 0 ? 0 : x == width - 1 ? 255 : 254u * static_cast<uint32_t>(x) /
                                                                         static_cast<uint32_t>(width - 2);
        row[x] = rgb | (alpha << 24);
      }
      continue;
    }
    // t runs from 0 in the top row to 256 in the bottom one; a single row gets 0.
    const int t = r * 256 / std::max(height - 1, 1);
    const uint32_t left = static_cast<uint32_t>(255 - t * 255 / 256) << 24;
    const uint32_t right = Tint(base, t);
    // The column that gets pureColor moves from the right edge at the top to the left edge at the
    // bottom: at width 101 and t = 128 it is 100 - 50 = 50.
    const int pure = width - 1 - (width - 1) * t / 256;
    const uint32_t pureColor = Shade(base, t);
    for (int x = 0; x < width; ++x) {
      // The edge tests give way when pure sits on that edge. Past them, x < pure means pure is
      // above 0 and x > pure means it is below width - 1, so neither division is by 0.
      if (x == 0 && pure != 0) {
        row[x] = left;
      } else if (x == width - 1 && pure != width - 1) {
        row[x] = right;
      } else if (x == pure) {
        row[x] = pureColor;
      } else if (x < pure) {
        row[x] = Mix(left, pureColor, x * 256 / pure);
      } else {
        row[x] = Mix(pureColor, right, (x - pure) * 256 / (width - 1 - pure));
      }
    }
  }
}

void CompositeOverChecker(const PickerImage& raw, COLORREF light, COLORREF dark, PickerImage& display) {
  // Clears display, so raw must be another image.
  display.Resize(raw.width, raw.height);
  const uint32_t squares[2] = {FromColorRef(light), FromColorRef(dark)};
  for (int y = 0; y < raw.height; ++y) {
    for (int x = 0; x < raw.width; ++x) {
      const uint32_t v = raw.At(x, y);
      // Squares count from the bottom left: (20, 5) gives 1 + 0, the dark one, and (20, 20) gives
      // 1 + 1, the light one.
      const uint32_t check = squares[((x / 16) + (y / 16)) & 1];
      const int alpha = static_cast<int>(Channel(v, 24));
      uint32_t out = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const int c = static_cast<int>(Channel(check, shift));
        out |= static_cast<uint32_t>((static_cast<int>(Channel(v, shift)) - c) * alpha / 255 + c) << shift;
      }
      display.pixels[static_cast<size_t>(y) * static_cast<size_t>(raw.width) + x] = out;
    }
  }
}
