/*
 * Checks that a picture resource keeps its quadrants in place on its way to the screen. The JPEG
 * is loaded as a bitmap, captured into a SplashImage and drawn through DrawDib onto an off-screen
 * surface, where single pixels are compared. It is drawn at its own size and stretched, in colour
 * and in grey, and a picture that cannot be loaded must leave an empty image.
 */
#include "framework/core/help/SplashImage.h"

#include <gtest/gtest.h>

#include "framework/core/io/JpegResourceLoader.h"
#include "framework/core/tests/helpers/ColourDifference.h"
#include "platform/win32.h"

namespace {

// A row of 301 pixels takes 903 bytes and is padded to 904. The odd width matters: rows that
// needed no padding would not reveal a wrong stride.
constexpr int kWidth = 301;
constexpr int kHeight = 201;

struct Quadrant {
  int x;
  int y;
  COLORREF colour;
};

// Draws the image into a 32-bit surface of the given size and answers the
// colour at each point.
void ExpectDrawn(SplashImage& image, int width, int height, const std::vector<Quadrant>& expected) {
  HDC screen = GetDC(HWND{});
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen's DC, because a new memory DC holds a one-bit bitmap and would give a
  // monochrome surface.
  HBITMAP surface = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(dc, HGDIOBJ(surface));
  HDRAWDIB drawDib = DrawDibOpen();
  image.Draw(drawDib, dc, width, height);
  for (const Quadrant& q : expected) {
    COLORREF seen = GetPixel(dc, q.x, q.y);
    // JPEG coding and stretching shift colours slightly, so each channel may be off by up to 12.
    EXPECT_LE(ColourDifference(seen, q.colour), 12) << "at " << q.x << "," << q.y << " seen " << std::hex << seen;
  }
  DrawDibClose(drawDib);
  // A bitmap cannot be deleted properly while it is selected into a DC, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(HGDIOBJ(surface));
  DeleteDC(dc);
  ReleaseDC(HWND{}, screen);
}

TEST(SplashImage, QuadrantsStayUprightAndUnsheared) {
  struct Case {
    const char* what;
    UINT resource;
    COLORREF colours[4];  // top left, top right, bottom left, bottom right
  };
  for (const Case& c : {Case{"colour", 300, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)}},
                        Case{"grey", 301, {RGB(40, 40, 40), RGB(100, 100, 100), RGB(160, 160, 160),
                                           RGB(220, 220, 220)}}}) {
    SCOPED_TRACE(c.what);
    HBITMAP bitmap = JpegResourceLoader::LoadBitmap(GetModuleHandleA(nullptr), c.resource, "BINARY");
    ASSERT_TRUE(bitmap);
    SplashImage image;
    ASSERT_TRUE(image.Capture(bitmap));
    // Deleted before any drawing, so the image has to live on its own copy of the pixels.
    DeleteObject(HGDIOBJ(bitmap));
    EXPECT_EQ(image.GetHeader().biBitCount, 24);
    EXPECT_EQ(image.GetHeader().biSizeImage, 904u * kHeight) << "rows at the DIB stride";
    // Unstretched the quadrant centres, and the last column of the first
    // and last rows, where a sheared copy would have drifted furthest.
    ExpectDrawn(image, kWidth, kHeight,
                {{75, 50, c.colours[0]}, {225, 50, c.colours[1]}, {75, 150, c.colours[2]}, {225, 150, c.colours[3]},
                 {kWidth - 3, 2, c.colours[1]}, {kWidth - 3, kHeight - 3, c.colours[3]},
                 {2, kHeight - 3, c.colours[2]}});
    ExpectDrawn(image, 400, 300,
                {{100, 75, c.colours[0]}, {300, 75, c.colours[1]}, {100, 225, c.colours[2]}, {300, 225, c.colours[3]}});
  }
}

TEST(SplashImage, DamagedPictureLeavesItBlank) {
  // The failed load gives a null bitmap, which is passed on to Capture on purpose. Drawing the
  // empty image must still work and leave black.
  HBITMAP bitmap = JpegResourceLoader::LoadBitmap(GetModuleHandleA(nullptr), 302, "BINARY");
  EXPECT_FALSE(bitmap);
  SplashImage image;
  EXPECT_FALSE(image.Capture(bitmap));
  EXPECT_TRUE(image.IsEmpty());
  ExpectDrawn(image, 20, 20, {{10, 10, RGB(0, 0, 0)}});
}

}  // namespace
