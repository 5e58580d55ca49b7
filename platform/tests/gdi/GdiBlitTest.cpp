/*
 * Checks block transfers between drawing surfaces pixel by pixel: raster operations, clipping,
 * overlap, scaling, and conversion to and from one bit per pixel. Each test paints a known pattern
 * into a small surface or bitmap, runs the transfer and compares the colours or raw bytes that
 * result. Objects still selected into a device context are taken out, or the context is deleted,
 * before the objects themselves are deleted.
 */
#include <gtest/gtest.h>

#include "platform/tests/helpers/GdiTestSurface.h"
#include "platform/win32.h"

namespace {

TEST(GdiRop3, EachCodeOverOnePatternSourceDestinationTriple) {
  // P = 0xF0F0F0 (brush), S = 0xCCCCCC (source), D = 0xAAAAAA (destination):
  // the result's bytes are then the code's own index byte.
  struct Case {
    DWORD rop;
    // Bits 16 to 23 of the code. Each bit of it is the result for one combination of pattern,
    // source and destination bits, and F0, CC and AA together run through all eight. SRCAND, for
    // example, gives CC & AA = 88.
    BYTE index;
  };
  const Case cases[] = {
      {SRCCOPY, 0xCC},   {SRCPAINT, 0xEE},  {SRCAND, 0x88},     {SRCINVERT, 0x66}, {SRCERASE, 0x44},
      {NOTSRCCOPY, 0x33}, {NOTSRCERASE, 0x11}, {MERGECOPY, 0xC0}, {MERGEPAINT, 0xBB}, {PATCOPY, 0xF0},
      {PATPAINT, 0xFB},  {PATINVERT, 0x5A}, {DSTINVERT, 0x55},  {BLACKNESS, 0x00}, {WHITENESS, 0xFF},
  };
  GdiTestSurface source(2, 2, RGB(0xCC, 0xCC, 0xCC));
  HBRUSH brush = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
  for (const Case& c : cases) {
    // A new target for each code, since many of the operations read the destination and the last
    // result would spoil the next.
    GdiTestSurface target(2, 2, RGB(0xAA, 0xAA, 0xAA));
    SelectObject(target.Dc(), brush);
    EXPECT_TRUE(BitBlt(target.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, c.rop));
    EXPECT_EQ(target.At(1, 1), RGB(c.index, c.index, c.index)) << std::hex << c.rop;
    // Swaps the brush out so that it is no longer selected when it is deleted after the loop.
    SelectObject(target.Dc(), GetStockObject(WHITE_BRUSH));
  }
  DeleteObject(brush);
}

TEST(GdiBlits, PatBltRejectsSourceCodesAndClipsToTheSurface) {
  GdiTestSurface s(4, 2);
  SelectObject(s.Dc(), GetStockObject(BLACK_BRUSH));
  EXPECT_FALSE(PatBlt(s.Dc(), 0, 0, 4, 2, SRCCOPY));
  // The rectangle spans columns 2 to 6 and rows -1 to 0; only columns 2 and 3 of row 0 lie on the
  // surface.
  EXPECT_TRUE(PatBlt(s.Dc(), 2, -1, 5, 2, PATCOPY));
  EXPECT_EQ(s.Picture(kBlack), (Picture{"..##", "...."}));
  EXPECT_TRUE(PatBlt(s.Dc(), 0, 0, 4, 2, DSTINVERT));
  EXPECT_EQ(s.Picture(kBlack), (Picture{"##..", "####"}));
}

TEST(GdiBlits, BitBltCopiesAPartAndSkipsWhatLiesOutsideTheSource) {
  GdiTestSurface source(3, 3, kBlack);
  SetPixel(source.Dc(), 1, 1, kRed);
  GdiTestSurface target(4, 4);
  // Target (x, y) reads source (x, y) here, so target (3, 3) would need a pixel beyond the 3 by 3
  // source.
  BitBlt(target.Dc(), 1, 1, 3, 3, source.Dc(), 1, 1, SRCCOPY);
  EXPECT_EQ(target.At(1, 1), kRed);
  EXPECT_EQ(target.At(2, 2), kBlack);
  // Source pixels past the source's edge are not invented.
  EXPECT_EQ(target.At(3, 3), kWhite);
}

TEST(GdiBlits, OverlappingCopyWithinOneSurface) {
  GdiTestSurface s(4, 4);
  for (int y = 0; y < 4; ++y) SetPixel(s.Dc(), 0, y, RGB(y * 50, 0, 0));
  // Moves rows 0 to 2 down by one. A plain copy from the top would read rows it had just written
  // and spread row 0 over all of them; the right result is 0, 0, 50, 100.
  BitBlt(s.Dc(), 0, 1, 1, 3, s.Dc(), 0, 0, SRCCOPY);
  for (int y = 1; y < 4; ++y) EXPECT_EQ(s.At(0, y), RGB((y - 1) * 50, 0, 0));
  // The same hazard sideways: column 2 must get the old, white column 1, not the red just copied
  // into it.
  BitBlt(s.Dc(), 1, 0, 3, 4, s.Dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(s.At(1, 3), RGB(100, 0, 0));
  EXPECT_EQ(s.At(2, 3), kWhite);
}

TEST(GdiBlits, StretchBltScalesAndMirrors) {
  GdiTestSurface source(2, 1);
  SetPixel(source.Dc(), 0, 0, kBlack);
  SetPixel(source.Dc(), 1, 0, kRed);
  GdiTestSurface target(4, 2);
  StretchBlt(target.Dc(), 0, 0, 4, 2, source.Dc(), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(target.Picture(kBlack), (Picture{"##..", "##.."}));
  EXPECT_EQ(target.Picture(kRed), (Picture{"..##", "..##"}));
  // A negative width runs leftwards from column 3: the black pixel lands on columns 3 and 2, the
  // red one on 1 and 0. Row 1 keeps the earlier picture.
  StretchBlt(target.Dc(), 3, 0, -4, 1, source.Dc(), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(target.Picture(kRed), (Picture{"##..", "..##"}));
  StretchBlt(target.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(target.At(0, 0), kRed);
}

TEST(GdiBlits, HalftoneShrinkingAveragesWhatEachPixelCovers) {
  GdiTestSurface source(4, 2);
  // The left half gets a black column and the right half a black row, so each 2 by 2 block is half
  // black while its lower right pixel, the one the default mode picks, is white.
  PatBlt(source.Dc(), 0, 0, 1, 2, BLACKNESS);
  PatBlt(source.Dc(), 2, 0, 2, 1, BLACKNESS);
  GdiTestSurface target(2, 1);
  // Nearest pixels by default, averages in HALFTONE mode.
  StretchBlt(target.Dc(), 0, 0, 2, 1, source.Dc(), 0, 0, 4, 2, SRCCOPY);
  EXPECT_EQ(target.At(0, 0), kWhite);
  EXPECT_EQ(target.At(1, 0), kWhite);
  EXPECT_EQ(SetStretchBltMode(target.Dc(), HALFTONE), BLACKONWHITE);
  StretchBlt(target.Dc(), 0, 0, 2, 1, source.Dc(), 0, 0, 4, 2, SRCCOPY);
  // Two black and two white pixels average 127.5, which rounds up to 128.
  EXPECT_EQ(target.At(0, 0), RGB(128, 128, 128));
  EXPECT_EQ(target.At(1, 0), RGB(128, 128, 128));
}

TEST(GdiBlits, MonochromeSourcesAndTargetsUseTextAndBackgroundColours) {
  const BYTE rows[4] = {0x80, 0, 0x40, 0};  // white at (0,0) and (1,1)
  HBITMAP mono = CreateBitmap(2, 2, 1, 1, rows);
  HDC monoDc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(monoDc, mono);
  GdiTestSurface colour(2, 2);
  SetTextColor(colour.Dc(), kRed);
  SetBkColor(colour.Dc(), RGB(0, 0, 255));
  // Set bits take the background colour and clear bits the text colour, both from the target
  // context.
  BitBlt(colour.Dc(), 0, 0, 2, 2, monoDc, 0, 0, SRCCOPY);
  EXPECT_EQ(colour.At(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(colour.At(1, 0), kRed);
  EXPECT_EQ(colour.At(1, 1), RGB(0, 0, 255));

  // Colour to monochrome: the source DC's background colour turns white.
  SetBkColor(colour.Dc(), kRed);
  BitBlt(monoDc, 0, 0, 2, 2, colour.Dc(), 0, 0, SRCCOPY);
  BYTE bits[4] = {};
  EXPECT_EQ(GetBitmapBits(mono, sizeof bits, bits), 4);
  // Row 0 is now blue, red, and only red matches the background, giving bits 01, or 0x40. The mask
  // drops the six padding bits.
  EXPECT_EQ(bits[0] & 0xC0, 0x40);
  EXPECT_EQ(bits[2] & 0xC0, 0x80);
  SelectObject(monoDc, old);
  DeleteDC(monoDc);
  DeleteObject(mono);
}

// A monochrome target filled with white must not come out black: the first
// pixel of a row is always looked up, whatever its value.
TEST(GdiBlits, WhitenessFillsAMonochromeBitmapWhite) {
  // Nine pixels reach into a second byte, so the fill must also be right past a byte boundary.
  HBITMAP mono = CreateBitmap(9, 1, 1, 1, nullptr);
  HDC monoDc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(monoDc, mono);
  PatBlt(monoDc, 0, 0, 9, 1, BLACKNESS);
  PatBlt(monoDc, 0, 0, 9, 1, WHITENESS);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(GetPixel(monoDc, x, 0), RGB(255, 255, 255)) << x;
  SelectObject(monoDc, old);
  DeleteDC(monoDc);
  DeleteObject(mono);
}

TEST(GdiBlits, MemoryDcOfADeviceBitmap) {
  HDC memory = CreateCompatibleDC(HDC());
  HBITMAP bitmap = CreateBitmap(3, 2, 1, 24, nullptr);
  SelectObject(memory, bitmap);
  SetPixel(memory, 2, 1, RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(memory, 2, 1), RGB(10, 20, 30));
  BYTE bits[20] = {};
  // Device bitmap rows are 16-bit aligned: 3 pixels of 3 bytes take 10.
  EXPECT_EQ(GetBitmapBits(bitmap, sizeof bits, bits), 20);
  EXPECT_EQ(GetBitmapBits(bitmap, 0, nullptr), 20);
  // Row 1 starts at byte 10 and pixel 2 six bytes later; the bytes run blue, green, red, so 30
  // comes first.
  EXPECT_EQ(bits[10 + 6], 30);
  EXPECT_EQ(bits[10 + 8], 10);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

}  // namespace
