/*
 * Checks how device-independent bitmaps are read, written and drawn at each supported depth, in
 * both row orders, and how faulty headers are turned down. A table of formats feeds two
 * parameterised tests: one copies an image out of a surface and draws it back in two ways, the
 * other draws on a bitmap section and looks at its memory. The plain tests after them cover source
 * rectangles, mask placement, partial scan lines, size queries and DrawDib. MakeInfo builds most
 * of the headers, and a negative height in them means top-down rows.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/tests/helpers/GdiTestSurface.h"
#include "platform/win32.h"

namespace {

// Laid out like BITMAPINFO but with room for a full 8-bit colour table, so a pointer to it can be
// cast to BITMAPINFO. For bit-field formats the first entries hold the channel masks instead.
struct DibInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

// Every channel is 0 or 255, so the colours survive 5- and 6-bit channels without rounding. Red
// must stay at index 2, because the marker bytes of the 4- and 8-bit formats name that index.
const COLORREF kColours[] = {kBlack, kWhite, kRed, RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};

struct Format {
  const char* name;
  WORD bits;
  DWORD compression;
  // Red, green, blue, in the order a bit-field header expects them.
  DWORD masks[3];
  int colours;              // colours of the test image
  // In memory order, low byte first: red in 5-5-5 is 0x7C00, stored as 00 7C. At 4 bits the
  // leftmost pixel is the high half of the byte, so index 2 reads 0x20.
  BYTE marker[4];           // bytes of the top-left pixel
  int markerBytes;
};

const Format kFormats[] = {
    {"1", 1, BI_RGB, {}, 2, {0x80}, 1},
    {"4", 4, BI_RGB, {}, 6, {0x20}, 1},
    {"8", 8, BI_RGB, {}, 6, {0x02}, 1},
    {"16", 16, BI_RGB, {}, 6, {0x00, 0x7C}, 2},
    {"16/565", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 6, {0x00, 0xF8}, 2},
    {"24", 24, BI_RGB, {}, 6, {0x00, 0x00, 0xFF}, 3},
    {"32", 32, BI_RGB, {}, 6, {0x00, 0x00, 0xFF, 0x00}, 4},
    {"32/bgr", 32, BI_BITFIELDS, {0x000000FF, 0x0000FF00, 0x00FF0000}, 6, {0xFF, 0x00, 0x00, 0x00}, 4},
};

DibInfo MakeInfo(const Format& f, int width, int height) {
  DibInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  info.header.biBitCount = f.bits;
  info.header.biCompression = f.compression;
  // With a 40-byte header the three masks stand directly after it, where the colour table would
  // otherwise begin.
  if (f.compression == BI_BITFIELDS) std::memcpy(info.colors, f.masks, sizeof f.masks);
  if (f.bits <= 8) {
    for (int i = 0; i < f.colours; ++i) {
      // The marker colour (red, white for one bit) sits at index 2 (1).
      COLORREF c = f.bits == 1 ? (i == 0 ? kBlack : kWhite) : kColours[i];
      info.colors[i] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
    }
    // Tells the reader that only this many table entries are filled, not the full 2, 16 or 256 of
    // the depth.
    info.header.biClrUsed = static_cast<DWORD>(f.colours);
  }
  return info;
}

COLORREF ColourAt(const Format& f, int x, int y) {
  // The top-left pixel is the marker; the pattern below would make it black, which could not be
  // told from memory left at zero.
  if (x == 0 && y == 0) return f.bits == 1 ? kWhite : kRed;
  // Neighbours differ along both axes, so a shifted or flipped image fails. With six colours,
  // pixel (4, 2) takes (4 + 6) % 6 = 4, which is blue.
  return f.bits == 1 ? ((x + y) % 2 ? kWhite : kBlack) : kColours[(x + 3 * y) % f.colours];
}

// The parameter is a format and whether its rows run top-down.
class GdiDibFormats : public ::testing::TestWithParam<std::tuple<Format, bool>> {};

TEST_P(GdiDibFormats, GetDIBitsThenStretchDIBitsAndSetDIBitsToDeviceRoundTrip) {
  const auto& [f, topDown] = GetParam();
  const int w = 5, h = 3;
  GdiTestSurface source(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) SetPixel(source.Dc(), x, y, ColourAt(f, x, y));

  DibInfo info = MakeInfo(f, w, topDown ? -h : h);
  // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which take 4 units or
  // 16 bytes.
  const size_t stride = ((w * f.bits + 31) / 32) * 4;
  std::vector<BYTE> bytes(stride * h, 0xEE);
  auto* bmi = reinterpret_cast<BITMAPINFO*>(&info);
  ASSERT_EQ(GetDIBits(source.Dc(), source.Bitmap(), 0, h, bytes.data(), bmi, DIB_RGB_COLORS), h) << f.name;
  // Bottom-up images store the top row last.
  const BYTE* top = bytes.data() + (topDown ? 0 : stride * (h - 1));
  if (f.bits <= 8) {
    // GetDIBits writes its own colour table; the marker's index must name it.
    BYTE index = static_cast<BYTE>(top[0] >> (8 - f.bits));
    COLORREF marker = ColourAt(f, 0, 0);
    EXPECT_EQ(RGB(info.colors[index].rgbRed, info.colors[index].rgbGreen, info.colors[index].rgbBlue), marker) << f.name;
  } else {
    for (int i = 0; i < f.markerBytes; ++i) EXPECT_EQ(top[i], f.marker[i]) << f.name << " byte " << i;
  }

  // The starting colour does not occur in the image, so a pixel left undrawn shows up.
  GdiTestSurface stretched(w, h, RGB(1, 2, 3));
  // Paletted bytes are decoded here with the colour table that GetDIBits has just written into
  // info.
  EXPECT_EQ(StretchDIBits(stretched.Dc(), 0, 0, w, h, 0, 0, w, h, bytes.data(), bmi, DIB_RGB_COLORS, SRCCOPY), h);
  GdiTestSurface set(w, h, RGB(1, 2, 3));
  EXPECT_EQ(SetDIBitsToDevice(set.Dc(), 0, 0, w, h, 0, 0, 0, h, bytes.data(), bmi, DIB_RGB_COLORS), h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      EXPECT_EQ(stretched.At(x, y), ColourAt(f, x, y)) << f.name << " at " << x << "," << y;
      EXPECT_EQ(set.At(x, y), ColourAt(f, x, y)) << f.name << " at " << x << "," << y;
    }
}

TEST_P(GdiDibFormats, DibSectionOfTheFormatDrawsAndIsDrawnOn) {
  const auto& [f, topDown] = GetParam();
  DibInfo info = MakeInfo(f, 3, topDown ? -2 : 2);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(HDC(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, HANDLE(), 0);
  ASSERT_TRUE(section) << f.name;
  ASSERT_NE(bits, nullptr);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, section);
  COLORREF marker = f.bits == 1 ? kWhite : kRed;
  // Drawn through the device context and read back through the bits pointer, which shows that both
  // reach the same memory.
  SetPixel(dc, 0, 0, marker);
  const size_t stride = ((3 * f.bits + 31) / 32) * 4;
  // With two rows, the top one of a bottom-up section starts one stride in.
  const BYTE* top = static_cast<BYTE*>(bits) + (topDown ? 0 : stride);
  // Only the marker pixel's bits of the first byte.
  BYTE firstMask = f.bits == 1 ? 0x80 : f.bits == 4 ? 0xF0 : 0xFF;
  EXPECT_EQ(top[0] & firstMask, f.marker[0]) << f.name;
  for (int i = 1; i < f.markerBytes; ++i) EXPECT_EQ(top[i], f.marker[i]) << f.name << " byte " << i;
  GdiTestSurface target(3, 2);
  BitBlt(target.Dc(), 0, 0, 3, 2, dc, 0, 0, SRCCOPY);
  EXPECT_EQ(target.At(0, 0), marker) << f.name;
  // Pixels not drawn on are still zero, which is black in every format here, since index 0 of the
  // tables is black too.
  EXPECT_EQ(target.At(2, 1), kBlack) << f.name;

  DIBSECTION ds{};
  EXPECT_EQ(GetObjectA(section, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmBits, bits);
  EXPECT_EQ(ds.dsBmih.biBitCount, f.bits);
  EXPECT_EQ(ds.dsBmih.biHeight, topDown ? -2 : 2);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, static_cast<LONG>(stride));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(section);
}

INSTANTIATE_TEST_SUITE_P(AllDepths, GdiDibFormats,
                         ::testing::Combine(::testing::ValuesIn(kFormats), ::testing::Bool()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // slash is replaced: "16/565" becomes "16_565_bottomup".
                           std::string name = std::get<0>(info.param).name;
                           for (char& c : name)
                             if (c == '/') c = '_';
                           return name + (std::get<1>(info.param) ? "_topdown" : "_bottomup");
                         });

TEST(GdiDib, SourceRectanglesOfBottomUpDibsCountFromTheBottom) {
  // Two rows stored bottom-up: the first row in memory is the bottom one.
  DibInfo info = MakeInfo(kFormats[6], 1, 2);
  // As 32-bit values the pixels read 0xRRGGBB, the reverse of a COLORREF, which has red in the low
  // byte.
  const uint32_t rows[2] = {0x0000FF, 0xFF0000};  // bottom blue, top red
  GdiTestSurface s(1, 1);
  StretchDIBits(s.Dc(), 0, 0, 1, 1, 0, 0, 1, 1, rows, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(s.At(0, 0), RGB(0, 0, 255));
  // The same rows top-down: row 0 is the first in memory.
  info.header.biHeight = -2;
  StretchDIBits(s.Dc(), 0, 0, 1, 1, 0, 0, 1, 1, rows, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(s.At(0, 0), RGB(0, 0, 255));
  StretchDIBits(s.Dc(), 0, 0, 1, 1, 0, 1, 1, 1, rows, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(s.At(0, 0), kRed);
}

TEST(GdiDib, LongerHeadersCarryTheirMasksThemselves) {
  struct {
    BITMAPINFOHEADER header;
    DWORD masks[4];
  } info{};
  // The size is 56: the 40-byte header plus four masks that count as part of it.
  info.header = BITMAPINFOHEADER{sizeof info, 1, 1, 1, 32, BI_BITFIELDS, 0, 0, 0, 0, 0};
  info.masks[0] = 0x000000FF;  // red in the lowest byte
  info.masks[1] = 0x0000FF00;
  info.masks[2] = 0x00FF0000;
  // Red only if the masks are honoured; with the usual 32-bit layout this value would be blue.
  const uint32_t pixel = 0x000000FF;
  GdiTestSurface s(1, 1);
  StretchDIBits(s.Dc(), 0, 0, 1, 1, 0, 0, 1, 1, &pixel, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(s.At(0, 0), kRed);
}

TEST(GdiDib, SetDIBitsToDeviceDrawsOnlyTheScanLinesPassed) {
  DibInfo info = MakeInfo(kFormats[6], 1, 3);
  const uint32_t scan1 = 0xFF0000;  // scan line 1 of a bottom-up DIB: the middle row
  GdiTestSurface s(1, 3);
  // The start scan is 1 and the count 1, so the buffer holds that line alone although the
  // rectangle is three rows high. The result is the number of lines, not the height.
  EXPECT_EQ(SetDIBitsToDevice(s.Dc(), 0, 0, 1, 3, 0, 0, 1, 1, &scan1, reinterpret_cast<BITMAPINFO*>(&info),
                              DIB_RGB_COLORS),
            1);
  EXPECT_EQ(s.At(0, 0), kWhite);
  EXPECT_EQ(s.At(0, 1), kRed);
  EXPECT_EQ(s.At(0, 2), kWhite);
}

TEST(GdiDib, GetDIBitsDescribesTheBitmap) {
  GdiTestSurface s(7, 5);
  // With the bit count at zero and no buffer, the call is a query that fills in the header.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  EXPECT_NE(GetDIBits(s.Dc(), s.Bitmap(), 0, 0, nullptr, &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.bmiHeader.biWidth, 7);
  EXPECT_EQ(info.bmiHeader.biHeight, 5);
  EXPECT_EQ(info.bmiHeader.biBitCount, 32);
  EXPECT_EQ(info.bmiHeader.biSizeImage, 7u * 5u * 4u);
}

TEST(GdiDib, BadHeadersAreRefused) {
  struct Case {
    const char* what;
    LONG width;
    LONG height;
    WORD bits;
    DWORD compression;
    DWORD size;
  };
  // Each row has one fault. The huge case would need 2^20 * 2^20 * 4 = 2^42 bytes, more than a
  // 32-bit size can hold.
  const Case cases[] = {
      {"odd depth", 4, 4, 7, BI_RGB, sizeof(BITMAPINFOHEADER)},
      {"run-length rows", 4, 4, 8, BI_RLE8, sizeof(BITMAPINFOHEADER)},
      {"bit fields at 24 bits", 4, 4, 24, BI_BITFIELDS, sizeof(BITMAPINFOHEADER)},
      {"no width", 0, 4, 32, BI_RGB, sizeof(BITMAPINFOHEADER)},
      {"no height", 4, 0, 32, BI_RGB, sizeof(BITMAPINFOHEADER)},
      {"huge", 1 << 20, 1 << 20, 32, BI_RGB, sizeof(BITMAPINFOHEADER)},
      {"short header", 4, 4, 32, BI_RGB, 12},
  };
  GdiTestSurface s(4, 4);
  uint32_t pixels[16] = {};
  for (const Case& c : cases) {
    DibInfo info{};
    info.header = BITMAPINFOHEADER{c.size, c.width, c.height, 1, c.bits, c.compression, 0, 0, 0, 0, 0};
    auto* bmi = reinterpret_cast<BITMAPINFO*>(&info);
    // Not null beforehand, so finding null afterwards proves that the failing call cleared it.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_FALSE(CreateDIBSection(HDC(), bmi, DIB_RGB_COLORS, &bits, HANDLE(), 0)) << c.what;
    EXPECT_EQ(bits, nullptr) << c.what;
    EXPECT_EQ(StretchDIBits(s.Dc(), 0, 0, 4, 4, 0, 0, 4, 4, pixels, bmi, DIB_RGB_COLORS, SRCCOPY), 0) << c.what;
  }
  // The pixels passed were zero, so drawing them would have left black; all 16 white means the
  // refused calls touched nothing.
  EXPECT_EQ(s.Count(kWhite), 16);
}

TEST(GdiDib, DrawDibAcceptsEitherSignOfTheHeight) {
  HDRAWDIB dd = DrawDibOpen();
  ASSERT_TRUE(dd);
  DibInfo info = MakeInfo(kFormats[6], 2, 2);
  const uint32_t bottomUp[4] = {0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000};  // bottom blue, top red
  GdiTestSurface s(4, 4);
  EXPECT_TRUE(DrawDibDraw(dd, s.Dc(), 0, 0, 4, 4, &info.header, const_cast<uint32_t*>(bottomUp), 0, 0, 2, 2, DDF_HALFTONE));
  EXPECT_EQ(s.At(0, 0), kRed);
  EXPECT_EQ(s.At(3, 3), RGB(0, 0, 255));
  info.header.biHeight = -2;
  // The same buffer now reads from the top, so its first, blue row is uppermost.
  EXPECT_TRUE(DrawDibDraw(dd, s.Dc(), 0, 0, 2, 2, &info.header, const_cast<uint32_t*>(bottomUp), 0, 0, 2, 2, 0));
  EXPECT_EQ(s.At(0, 0), RGB(0, 0, 255));
  // A source piece counts from the top as the image is seen.
  EXPECT_TRUE(DrawDibDraw(dd, s.Dc(), 0, 0, 1, 1, &info.header, const_cast<uint32_t*>(bottomUp), 0, 1, 1, 1, 0));
  EXPECT_EQ(s.At(0, 0), kRed);
  EXPECT_TRUE(DrawDibClose(dd));
  // A closed handle must be refused, even with otherwise valid arguments.
  EXPECT_FALSE(DrawDibDraw(dd, s.Dc(), 0, 0, 1, 1, &info.header, const_cast<uint32_t*>(bottomUp), 0, 0, 1, 1, 0));
}

}  // namespace
