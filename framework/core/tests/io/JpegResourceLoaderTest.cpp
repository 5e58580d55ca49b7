/*
 * Loads JPEG images from the running test program's own resources, by id and type name, and checks
 * the bitmaps that come back. One test draws on each bitmap through a memory DC and samples
 * pixels; the other goes through resources that must give a null handle. The fixtures have to be
 * part of the test executable, because its module handle is the one passed in.
 */
#include "framework/core/io/JpegResourceLoader.h"

#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/resources.h"

namespace {

constexpr UINT kColour = 197;
constexpr UINT kGrey = 198;
constexpr UINT kEmpty = 199;
constexpr UINT kNotAJpeg = 200;
constexpr UINT kCmyk = 201;
constexpr UINT kColourAsRcData = 202;

HINSTANCE Program() { return GetModuleHandleA(nullptr); }

// A COLORREF holds red in the low byte, then green, then blue. JPEG is lossy, hence the tolerance:
// 200 passes as anything from 194 to 206.
void ExpectNear(COLORREF pixel, int red, int green, int blue, const char* where) {
  EXPECT_NEAR(static_cast<int>(pixel & 0xFF), red, 6) << where;
  EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), green, 6) << where;
  EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), blue, 6) << where;
}

// The fixtures are two-tone: the top half in the first colour, the bottom
// half in the second.
TEST(JpegResourceLoader, BitmapShowsTheImageUpright) {
  struct Case {
    const char* name;
    UINT id;
    int width;
    int bitsPerPixel;
    int top[3];
    int bottom[3];
  };
  const Case cases[] = {
      {"colour", kColour, 6, 24, {255, 0, 0}, {0, 0, 255}},
      {"grey", kGrey, 5, 8, {200, 200, 200}, {50, 50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HBITMAP bitmap = JpegResourceLoader::LoadBitmap(Program(), c.id, "BINARY");
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, c.width);
    EXPECT_EQ(info.bmHeight, 16);
    EXPECT_EQ(info.bmBitsPixel, c.bitsPerPixel);
    HDC dc = CreateCompatibleDC(HDC());
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // Rows 0 and 7 mirror to 15 and 8, so both edges of each half are read and an upside-down
    // image fails. The last column catches wrong row padding: 6 pixels of 24 bits are 18 bytes,
    // stored as 20.
    for (int y : {0, 7}) {
      for (int x : {0, c.width - 1}) {
        ExpectNear(GetPixel(dc, x, y), c.top[0], c.top[1], c.top[2], "top half");
        ExpectNear(GetPixel(dc, x, 15 - y), c.bottom[0], c.bottom[1], c.bottom[2], "bottom half");
      }
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

TEST(JpegResourceLoader, AnswersNoBitmapForWhatItCannotShow) {
  struct Case {
    const char* name;
    UINT id;
    LPCSTR type;
  };
  const Case cases[] = {
      {"missing id", 300, "BINARY"},
      {"other type", kColourAsRcData, "BINARY"},
      {"zero-length resource", kEmpty, "BINARY"},
      {"not a JPEG image", kNotAJpeg, "BINARY"},
      {"four components", kCmyk, "BINARY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(JpegResourceLoader::LoadBitmap(Program(), c.id, c.type));
  }
  // The id that failed above under "BINARY" loads here, so it was the type and not the data that
  // made it fail.
  HBITMAP asRcData = JpegResourceLoader::LoadBitmap(Program(), kColourAsRcData, RT_RCDATA);
  EXPECT_TRUE(asRcData);
  DeleteObject(asRcData);
}

}  // namespace
