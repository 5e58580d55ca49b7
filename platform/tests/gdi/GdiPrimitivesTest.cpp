/*
 * Draws lines, shapes, brushes and edges through the Win32 GDI calls onto tiny pixel surfaces and
 * compares the result pixel by pixel. A drawing test makes its own GdiTestSurface, which starts
 * out white, sets pens, brushes and modes on its DC, draws, and reads the outcome back as a
 * Picture, a Count of one colour or a single At. A Picture has one string per row, with '#' where
 * the pixel has the colour asked for. Modes and selected objects live in the DC, so they have to
 * be set before the drawing call they should affect. The later tests check DC state and the life
 * of GDI objects through return values instead of pixels.
 */
#include <gtest/gtest.h>

#include "platform/tests/helpers/GdiTestSurface.h"
#include "platform/win32.h"

namespace {

// The line runs from x 0 to x 5 and paints columns 0 to 4, so column 5 stays white.
TEST(GdiLines, LineToLeavesOutTheEndPixelAndMovesThePosition) {
  GdiTestSurface s(6, 3);
  MoveToEx(s.Dc(), 0, 1, nullptr);
  LineTo(s.Dc(), 5, 1);
  EXPECT_EQ(s.Picture(kBlack), (Picture{"......", "#####.", "......"}));
  POINT previous;
  // MoveToEx hands back the position it replaces. Here that is the line's end point, which became
  // the current position although it was not painted.
  MoveToEx(s.Dc(), 0, 0, &previous);
  EXPECT_EQ(previous.x, 5);
  EXPECT_EQ(previous.y, 1);
}

// Five points give four segments round the border. Each segment leaves its end pixel to the next
// one, so the 16 border pixels are painted once each.
TEST(GdiLines, PolylineJoinsSegmentsWithoutDoublePaintingUnderXor) {
  GdiTestSurface s(5, 5);
  SetROP2(s.Dc(), R2_NOTXORPEN);
  POINT points[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
  Polyline(s.Dc(), points, 5);
  // R2_NOTXORPEN of a black pen inverts white; a corner hit twice would be white again.
  EXPECT_EQ(s.Picture(kBlack), (Picture{"#####", "#...#", "#...#", "#...#", "#####"}));
  // Inverting the same 16 pixels again turns them white, which with the 9 inner ones makes 25.
  Polyline(s.Dc(), points, 5);
  EXPECT_EQ(s.Count(kWhite), 25);
}

TEST(GdiLines, DiagonalLine) {
  GdiTestSurface s(4, 4);
  MoveToEx(s.Dc(), 0, 0, nullptr);
  // The end point (4,4) lies outside the 4 by 4 surface and is left out anyway, so the line covers
  // (0,0) to (3,3).
  LineTo(s.Dc(), 4, 4);
  EXPECT_EQ(s.Picture(kBlack), (Picture{"#...", ".#..", "..#.", "...#"}));
}

// The spans here reach about four thousand million pixels. They overflow a 32-bit int when
// subtracted, and a loop over their full length would stall the test, so the drawing code has to
// clip first and use wider arithmetic.
TEST(GdiLines, FarAwayCoordinatesCostOnlyTheirVisiblePart) {
  GdiTestSurface s(8, 8);
  MoveToEx(s.Dc(), -2000000000, 4, nullptr);
  LineTo(s.Dc(), 2000000000, 4);
  EXPECT_EQ(s.Count(kBlack), 8);
  SelectObject(s.Dc(), GetStockObject(BLACK_BRUSH));
  s.Fill(kWhite);
  // The ellipse is centred on (0,0), so the whole surface lies deep inside it and the brush covers
  // all 64 pixels.
  Ellipse(s.Dc(), -2000000000, -2000000000, 2000000000, 2000000000);
  EXPECT_EQ(s.Count(kBlack), 64);
  s.Fill(kWhite);
  // The width is INT32_MAX minus INT32_MIN, or 2^32 - 1, which does not fit in an int.
  RECT huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  FillRect(s.Dc(), &huge, HBRUSH(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(s.Count(kBlack), 64);
  s.Fill(kWhite);
  // The right edge is -2000000000 + 2000000004 = 4, so columns 0 to 3 are painted and column 4
  // stays white. The bottom edge lies far below the surface. The black brush selected above is
  // still in use.
  EXPECT_TRUE(PatBlt(s.Dc(), -2000000000, -2000000000, 2000000004, INT32_MAX, PATCOPY));
  EXPECT_EQ(s.At(3, 7), kBlack);
  EXPECT_EQ(s.At(4, 0), kWhite);
  EXPECT_EQ(s.At(0, 0), kBlack);
  // For this stretch and the polygon below, the return value is what counts: extreme coordinates
  // must still be handled as a success.
  EXPECT_TRUE(StretchBlt(s.Dc(), 0, 0, INT32_MAX, 1, s.Dc(), 0, 0, 1, 1, SRCCOPY));
  POINT far[] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, 0}, {0, INT32_MAX}};
  EXPECT_TRUE(Polygon(s.Dc(), far, 3));
}

// A pen of width 0 still draws a line one pixel wide. The dotted pen paints three pixels and skips
// three: 0 to 2 are black, 3 to 5 are a gap, 6 to 8 are black, and 9 is the end pixel left out.
TEST(GdiPens, StylesAndWidths) {
  struct Case {
    int style;
    int width;
    int backgroundMode;
    Picture expected;
  };
  const Case cases[] = {
      {PS_SOLID, 0, OPAQUE, {"..........", "#########.", ".........."}},
      {PS_DOT, 1, TRANSPARENT, {"..........", "###...###.", ".........."}},
      {PS_NULL, 1, OPAQUE, {"..........", "..........", ".........."}},
      {PS_SOLID, 3, OPAQUE, {"#########.", "##########", "#########."}},
  };
  for (const Case& c : cases) {
    GdiTestSurface s(10, 3);
    HPEN pen = CreatePen(c.style, c.width, kBlack);
    HGDIOBJ old = SelectObject(s.Dc(), pen);
    SetBkMode(s.Dc(), c.backgroundMode);
    MoveToEx(s.Dc(), 0, 1, nullptr);
    LineTo(s.Dc(), 9, 1);
    // The old pen goes back first, so that the new one is no longer selected when it is deleted.
    SelectObject(s.Dc(), old);
    DeleteObject(pen);
    if (c.width == 3) {
      // A wide pen's round caps reach half its width past both ends.
      EXPECT_EQ(s.At(9, 1), kBlack);
      // Three pixels of width around row 1 reach rows 0 and 2.
      EXPECT_EQ(s.At(4, 0), kBlack);
      EXPECT_EQ(s.At(4, 2), kBlack);
      continue;
    }
    EXPECT_EQ(s.Picture(kBlack), c.expected) << "style " << c.style;
  }
}

// SetBkMode is not called, so the DC's default opaque mode applies and pixels 3 to 5, the gap,
// turn red.
TEST(GdiPens, DottedGapsTakeTheBackgroundWhenOpaque) {
  GdiTestSurface s(6, 1);
  HPEN pen = CreatePen(PS_DOT, 1, kBlack);
  SelectObject(s.Dc(), pen);
  SetBkColor(s.Dc(), kRed);
  MoveToEx(s.Dc(), 0, 0, nullptr);
  LineTo(s.Dc(), 6, 0);
  EXPECT_EQ(s.Picture(kRed), (Picture{"...###"}));
  SelectObject(s.Dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST(GdiRop2, EveryModeOverBlackAndWhite) {
  // Pen colour 0x00FF00 over a white and a black destination pixel.
  struct Case {
    int mode;
    COLORREF overWhite;
    COLORREF overBlack;
  };
  // Each mode is a bitwise function of pen and destination. R2_MASKPENNOT, for example, is pen AND
  // NOT destination: over white that gives green AND black, which is black, and over black it
  // gives green AND white, which is green.
  const Case cases[] = {
      {R2_BLACK, kBlack, kBlack},
      {R2_WHITE, kWhite, kWhite},
      {R2_COPYPEN, RGB(0, 255, 0), RGB(0, 255, 0)},
      {R2_NOTCOPYPEN, RGB(255, 0, 255), RGB(255, 0, 255)},
      {R2_NOP, kWhite, kBlack},
      {R2_NOT, kBlack, kWhite},
      {R2_XORPEN, RGB(255, 0, 255), RGB(0, 255, 0)},
      {R2_NOTXORPEN, RGB(0, 255, 0), RGB(255, 0, 255)},
      {R2_MASKPEN, RGB(0, 255, 0), kBlack},
      {R2_MERGEPEN, kWhite, RGB(0, 255, 0)},
      {R2_NOTMASKPEN, RGB(255, 0, 255), kWhite},
      {R2_NOTMERGEPEN, kBlack, RGB(255, 0, 255)},
      {R2_MASKPENNOT, kBlack, RGB(0, 255, 0)},
      {R2_MASKNOTPEN, RGB(255, 0, 255), kBlack},
      {R2_MERGEPENNOT, RGB(0, 255, 0), kWhite},
      {R2_MERGENOTPEN, kWhite, RGB(255, 0, 255)},
  };
  for (const Case& c : cases) {
    GdiTestSurface s(2, 1);
    // The second pixel is set to black directly in the surface's memory, so one line of two pixels
    // tests both destinations.
    s.Pixels()[1] = 0;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    SelectObject(s.Dc(), pen);
    SetROP2(s.Dc(), c.mode);
    MoveToEx(s.Dc(), 0, 0, nullptr);
    LineTo(s.Dc(), 2, 0);
    EXPECT_EQ(s.At(0, 0), c.overWhite) << "mode " << c.mode;
    EXPECT_EQ(s.At(1, 0), c.overBlack) << "mode " << c.mode;
    SelectObject(s.Dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

TEST(GdiShapes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  GdiTestSurface s(6, 5);
  HBRUSH brush = CreateSolidBrush(kRed);
  SelectObject(s.Dc(), brush);
  // Right and bottom are exclusive: the box covers columns 0 to 4 and rows 0 to 3. The DC's
  // default black pen takes the border, which leaves 3 by 2 pixels for the brush.
  Rectangle(s.Dc(), 0, 0, 5, 4);
  EXPECT_EQ(s.Picture(kBlack), (Picture{"#####.", "#...#.", "#...#.", "#####.", "......"}));
  EXPECT_EQ(s.Picture(kRed), (Picture{"......", ".###..", ".###..", "......", "......"}));
  SelectObject(s.Dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

TEST(GdiShapes, RectangleWithoutPenIsOnePixelSmaller) {
  GdiTestSurface s(5, 4);
  SelectObject(s.Dc(), GetStockObject(NULL_PEN));
  SelectObject(s.Dc(), GetStockObject(BLACK_BRUSH));
  // With a pen this box would cover columns 1 to 4 and rows 1 to 3. Without one the last column
  // and the last row drop out, leaving 3 by 2 pixels.
  Rectangle(s.Dc(), 1, 1, 5, 4);
  EXPECT_EQ(s.Picture(kBlack), (Picture{".....", ".###.", ".###.", "....."}));
}

TEST(GdiShapes, EllipseIsSymmetricInsideItsBox) {
  GdiTestSurface s(9, 9);
  SelectObject(s.Dc(), GetStockObject(NULL_BRUSH));
  Ellipse(s.Dc(), 0, 0, 9, 9);
  Picture p = s.Picture(kBlack);
  // The box is square, so the ring must match itself mirrored left to right, top to bottom and
  // across the diagonal. Index 8 - x mirrors the nine columns 0 to 8.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(p[y][x], p[y][8 - x]);
      EXPECT_EQ(p[y][x], p[8 - y][x]);
      EXPECT_EQ(p[y][x], p[x][y]);
    }
  EXPECT_EQ(p[0], ".." "#####" "..");
  EXPECT_EQ(p[4], "#.......#");
  EXPECT_EQ(s.At(4, 4), kWhite);
}

TEST(GdiShapes, EllipseRingAndInsideDoNotOverlap) {
  GdiTestSurface s(12, 8);
  // R2_NOT ignores the pen and brush colours. A pixel painted by both the ring and the filling
  // would be inverted twice and show up white.
  SetROP2(s.Dc(), R2_NOT);
  SelectObject(s.Dc(), GetStockObject(BLACK_BRUSH));
  Ellipse(s.Dc(), 0, 0, 12, 8);
  // R2_NOT inverts each covered pixel once: every covered pixel is black.
  EXPECT_EQ(s.At(6, 4), kBlack);
  EXPECT_EQ(s.At(0, 4), kBlack);
  EXPECT_EQ(s.At(0, 0), kWhite);
}

TEST(GdiShapes, RoundRectKeepsItsCornersFree) {
  GdiTestSurface s(10, 8);
  SelectObject(s.Dc(), GetStockObject(BLACK_BRUSH));
  // The corner ellipse is 4 by 4, so each corner is rounded with a radius of 2 and its outermost
  // pixel stays white.
  RoundRect(s.Dc(), 0, 0, 10, 8, 4, 4);
  EXPECT_EQ(s.At(0, 0), kWhite);
  EXPECT_EQ(s.At(9, 7), kWhite);
  EXPECT_EQ(s.At(5, 0), kBlack);
  EXPECT_EQ(s.At(0, 4), kBlack);
  EXPECT_EQ(s.At(5, 4), kBlack);
}

TEST(GdiShapes, PolygonFillsByTheAlternateRule) {
  GdiTestSurface s(8, 8);
  SelectObject(s.Dc(), GetStockObject(NULL_PEN));
  SelectObject(s.Dc(), GetStockObject(BLACK_BRUSH));
  // The long side runs along x + y = 8. The points (6,0) and (0,6) add up to 6 and are inside,
  // while (5,5) adds up to 10 and is outside.
  POINT triangle[] = {{0, 0}, {8, 0}, {0, 8}};
  Polygon(s.Dc(), triangle, 3);
  EXPECT_EQ(s.At(0, 0), kBlack);
  EXPECT_EQ(s.At(6, 0), kBlack);
  EXPECT_EQ(s.At(0, 6), kBlack);
  EXPECT_EQ(s.At(7, 7), kWhite);
  EXPECT_EQ(s.At(5, 5), kWhite);
}

TEST(GdiBrushes, HatchesPatternsAndTheBrushOrigin) {
  GdiTestSurface s(8, 8);
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlack);
  RECT all{0, 0, 8, 8};
  // The gaps of a hatch take the DC's background colour at the time of the fill, not a colour
  // stored in the brush.
  SetBkColor(s.Dc(), kRed);
  FillRect(s.Dc(), &all, hatch);
  EXPECT_EQ(s.At(7, 3), kBlack);
  EXPECT_EQ(s.At(3, 7), kBlack);
  EXPECT_EQ(s.At(3, 3), kRed);
  // A transparent background leaves the gaps alone.
  s.Fill(kWhite);
  SetBkMode(s.Dc(), TRANSPARENT);
  FillRect(s.Dc(), &all, hatch);
  EXPECT_EQ(s.At(3, 3), kWhite);
  // The cross is one full row and one full column of the 8 by 8 cell, sharing one pixel: 8 + 8 - 1
  // = 15.
  EXPECT_EQ(s.Count(kBlack), 15);
  DeleteObject(hatch);

  // The checkerboard pattern of a monochrome bitmap: black bits take the text
  // colour, white bits the background colour.
  const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  // Rows of a monochrome bitmap are padded to 16 bits, hence one WORD per row. The highest bit of
  // a byte is its leftmost pixel, so 0xAA starts with a set bit and the first pixel is white.
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH pattern = CreatePatternBrush(bits);
  SetTextColor(s.Dc(), kBlack);
  SetBkColor(s.Dc(), kWhite);
  FillRect(s.Dc(), &all, pattern);
  EXPECT_EQ(s.At(0, 0), kWhite);
  EXPECT_EQ(s.At(1, 0), kBlack);
  // Moving the origin one pixel to the right makes pixel 0 take pattern column 7, which is black
  // in the first row, so the two colours swap.
  SetBrushOrgEx(s.Dc(), 1, 0, nullptr);
  FillRect(s.Dc(), &all, pattern);
  EXPECT_EQ(s.At(0, 0), kBlack);
  EXPECT_EQ(s.At(1, 0), kWhite);
  DeleteObject(pattern);
  DeleteObject(bits);
}

TEST(GdiFills, FillFrameAndInvert) {
  GdiTestSurface s(5, 4);
  RECT r{1, 1, 4, 4};
  // The frame is one pixel wide and lies inside the rectangle, whose right and bottom edges are
  // exclusive. The middle pixel (2,2) stays untouched.
  FrameRect(s.Dc(), &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(s.Picture(kBlack), (Picture{".....", ".###.", ".#.#.", ".###."}));
  RECT all{0, 0, 5, 4};
  InvertRect(s.Dc(), &all);
  EXPECT_EQ(s.Picture(kWhite), (Picture{".....", ".###.", ".#.#.", ".###."}));
  // A system colour index + 1 stands for its brush.
  FillRect(s.Dc(), &all, HBRUSH(static_cast<uint32_t>(COLOR_BTNFACE + 1)));
  // The added 1 keeps colour index 0 apart from a null brush handle.
  EXPECT_EQ(s.At(2, 2), GetSysColor(COLOR_BTNFACE));
}

// SetPixel answers with the colour it wrote. A point just past the surface, a negative one and a
// null DC are answered with CLR_INVALID.
TEST(GdiPixels, SetAndGetPixelAndOutsideAnswers) {
  GdiTestSurface s(3, 3);
  EXPECT_EQ(SetPixel(s.Dc(), 1, 2, kRed), kRed);
  EXPECT_EQ(GetPixel(s.Dc(), 1, 2), kRed);
  EXPECT_EQ(GetPixel(s.Dc(), 3, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(s.Dc(), -1, 0, kRed), CLR_INVALID);
  EXPECT_EQ(GetPixel(HDC(), 0, 0), CLR_INVALID);
}

TEST(GdiEdges, RaisedAndSunkenEdgesInTheClassicColours) {
  GdiTestSurface s(6, 6);
  RECT r{0, 0, 6, 6};
  // Two rings are drawn, the outer one light and dark shadow, the inner one highlight and shadow.
  // The corners (5,0) and (0,5) belong to the dark side. BF_ADJUST then shrinks the caller's
  // rectangle by both rings, so left goes from 0 to 2 and bottom from 6 to 4.
  DrawEdge(s.Dc(), &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
  EXPECT_EQ(s.At(0, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(s.At(5, 0), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(s.At(0, 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(s.At(1, 1), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(s.At(4, 4), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(s.At(2, 2), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.bottom, 4);

  RECT t{0, 0, 6, 6};
  // Without BF_ADJUST the rectangle keeps its values.
  DrawEdge(s.Dc(), &t, BDR_SUNKENOUTER, BF_RECT);
  EXPECT_EQ(s.At(0, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(s.At(5, 5), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(t.left, 0);
}

TEST(GdiEdges, FocusRectangleTwiceRestoresThePixels) {
  GdiTestSurface s(6, 4);
  RECT r{0, 0, 6, 4};
  // Border pixels with an even x + y are inverted, for example (5,1) but not (0,1). As they are
  // inverted rather than painted, the second call brings the white back.
  DrawFocusRect(s.Dc(), &r);
  EXPECT_EQ(s.Picture(kBlack), (Picture{"#.#.#.", ".....#", "#.....", ".#.#.#"}));
  DrawFocusRect(s.Dc(), &r);
  EXPECT_EQ(s.Count(kWhite), 24);
}

TEST(GdiEdges, CaptionCloseButtonPressed) {
  GdiTestSurface s(16, 14);
  RECT r{0, 0, 16, 14};
  DrawFrameControl(s.Dc(), &r, DFC_CAPTION, DFCS_CAPTIONCLOSE);
  EXPECT_EQ(s.At(0, 0), GetSysColor(COLOR_3DLIGHT));
  int normal = s.Count(kBlack);
  EXPECT_GT(normal, 10);
  DrawFrameControl(s.Dc(), &r, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED);
  EXPECT_EQ(s.At(0, 0), GetSysColor(COLOR_3DSHADOW));
}

// Save levels count from 1. Restoring level 1 also drops the second save above it, so nothing is
// left for the relative -1, and level 5 does not exist.
TEST(GdiState, SaveAndRestoreDc) {
  GdiTestSurface s(2, 2);
  SetBkColor(s.Dc(), kRed);
  int saved = SaveDC(s.Dc());
  EXPECT_EQ(saved, 1);
  SetBkColor(s.Dc(), kBlack);
  SelectObject(s.Dc(), GetStockObject(WHITE_PEN));
  SaveDC(s.Dc());
  EXPECT_TRUE(RestoreDC(s.Dc(), saved));
  EXPECT_EQ(GetBkColor(s.Dc()), kRed);
  EXPECT_EQ(GetCurrentObject(s.Dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_FALSE(RestoreDC(s.Dc(), -1));
  EXPECT_FALSE(RestoreDC(s.Dc(), 5));
}

TEST(GdiObjects, DescribeAndDelete) {
  HPEN pen = CreatePen(PS_DOT, 2, kRed);
  LOGPEN lp{};
  EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(lp.lopnWidth.x, 2);
  EXPECT_EQ(lp.lopnColor, kRed);
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
  EXPECT_TRUE(DeleteObject(pen));
  // A deleted handle is no longer known: deleting it again fails, and its type reads as 0.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), 0u);

  HBITMAP bitmap = CreateBitmap(3, 2, 1, 1, nullptr);
  BITMAP bm{};
  EXPECT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // Three pixels of one bit need one byte, rounded up to a 16-bit boundary: 2.
  EXPECT_EQ(bm.bmWidthBytes, 2);
  DeleteObject(bitmap);

  // Stock objects survive deletion.
  HGDIOBJ stock = GetStockObject(BLACK_BRUSH);
  EXPECT_TRUE(DeleteObject(stock));
  EXPECT_EQ(GetObjectType(stock), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_FALSE(GetStockObject(99));
  EXPECT_FALSE(CreateBitmap(4, 4, 2, 8, nullptr));
  EXPECT_FALSE(CreateBitmap(4, 4, 1, 7, nullptr));
}

// The DC must keep the brush it draws with alive after DeleteObject has been called on it, since
// the fill comes later.
TEST(GdiObjects, ObjectDeletedWhileSelectedStaysUsable) {
  GdiTestSurface s(2, 1);
  HBRUSH brush = CreateSolidBrush(kRed);
  SelectObject(s.Dc(), brush);
  DeleteObject(brush);
  PatBlt(s.Dc(), 0, 0, 2, 1, PATCOPY);
  EXPECT_EQ(s.At(1, 0), kRed);
}

// A fresh memory DC holds a monochrome bitmap until another is selected, and a compatible bitmap
// copies that depth. The test surface has 32 bits per pixel, so its DC gives a 32-bit bitmap.
TEST(GdiObjects, CompatibleBitmapOfAFreshMemoryDcIsMonochrome) {
  HDC memory = CreateCompatibleDC(HDC());
  HBITMAP bitmap = CreateCompatibleBitmap(memory, 4, 4);
  BITMAP bm{};
  GetObjectA(bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(bitmap);
  GdiTestSurface s(1, 1);
  bitmap = CreateCompatibleBitmap(s.Dc(), 4, 4);
  GetObjectA(bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EXPECT_EQ(GetDeviceCaps(s.Dc(), LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(s.Dc(), BITSPIXEL), 32);
}

}  // namespace
