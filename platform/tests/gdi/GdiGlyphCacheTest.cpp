// Text drawn from the glyph cache against text rendered afresh for every
// glyph: the same pixels, and the cache within its byte bound.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gdi/GlyphCacheControl.h"
#include "platform/tests/helpers/GdiTestSurface.h"
#include "platform/tests/helpers/TestFonts.h"
#include "platform/win32.h"

namespace {


const char kText[] = "Quick fox, 0123456789 @#&%! ijl WMQgy";

HFONT MakeFont(const char* face, LONG height, BYTE quality, LONG weight, BYTE italic) {
  LOGFONTA lf = TestLogFont(face, height, quality);
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  return CreateFontIndirectA(&lf);
}

// The pixels of the text drawn twice over a striped background (the second
// time with an opaque cell), with the cache on or off.
std::vector<uint32_t> Draw(HFONT font, COLORREF ink, bool cached) {
  platform::SetGlyphCacheEnabled(cached);
  GdiTestSurface surface(360, 90);
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      surface.Pixels()[y * surface.Width() + x] = (x / 7 + y / 5) % 2 ? 0xFFEEDDu : 0x203040u;
    }
  }
  HGDIOBJ previous = SelectObject(surface.Dc(), font);
  SetTextColor(surface.Dc(), ink);
  SetBkMode(surface.Dc(), TRANSPARENT);
  TextOutA(surface.Dc(), 3, 2, kText, static_cast<int>(std::strlen(kText)));
  SetBkMode(surface.Dc(), OPAQUE);
  SetBkColor(surface.Dc(), RGB(250, 240, 10));
  RECT clip{10, 40, 300, 80};
  ExtTextOutA(surface.Dc(), 1, 45, ETO_CLIPPED, &clip, kText, static_cast<UINT>(std::strlen(kText)), nullptr);
  SelectObject(surface.Dc(), previous);
  platform::SetGlyphCacheEnabled(true);
  return {surface.Pixels(), surface.Pixels() + surface.Width() * surface.Height()};
}

TEST(GdiGlyphCache, CachedTextHasTheSamePixelsAsFreshlyRenderedText) {
  struct Case {
    const char* face;
    LONG height;
    BYTE quality;
    LONG weight;
    BYTE italic;
    COLORREF ink;
  };
  const Case cases[] = {
      {"MS Sans Serif", -11, DEFAULT_QUALITY, FW_NORMAL, 0, RGB(0, 0, 0)},
      {"Arial", -13, ANTIALIASED_QUALITY, FW_NORMAL, 0, RGB(200, 30, 90)},
      {"Arial", 16, ANTIALIASED_QUALITY, FW_BOLD, 0, RGB(255, 255, 255)},
      {"Times New Roman", -20, ANTIALIASED_QUALITY, FW_NORMAL, 1, RGB(10, 120, 250)},
      {"Times New Roman", -9, DEFAULT_QUALITY, FW_BOLD, 0, RGB(0, 128, 0)},
      {"Courier New", -15, ANTIALIASED_QUALITY, FW_NORMAL, 0, RGB(90, 90, 90)},
      {"Courier New", -31, DEFAULT_QUALITY, FW_NORMAL, 1, RGB(255, 0, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.face << " " << c.height << " quality " << int(c.quality));
    HFONT font = MakeFont(c.face, c.height, c.quality, c.weight, c.italic);
    const std::vector<uint32_t> fresh = Draw(font, c.ink, false);
    // The first cached draw fills the cache, the second reads from it.
    EXPECT_EQ(Draw(font, c.ink, true), fresh);
    EXPECT_EQ(Draw(font, c.ink, true), fresh);
    DeleteObject(font);
  }
}

// Many sizes of many glyphs would hold far more than the bound; the
// cache's faces and sizes are the rest of what its library holds.
TEST(GdiGlyphCache, StaysWithinItsByteBoundOverManySizes) {
  constexpr size_t kFacesAndSizes = 8u << 20;
  for (const char* face : {"Arial", "Times New Roman"}) {
    for (LONG height = 8; height <= 160; height += 4) {
      HFONT font = MakeFont(face, -height, ANTIALIASED_QUALITY, FW_NORMAL, 0);
      Draw(font, RGB(0, 0, 0), true);
      DeleteObject(font);
      ASSERT_LE(platform::GlyphCacheLiveBytes(), platform::GlyphCacheGlyphBound() + kFacesAndSizes)
          << face << " " << height;
    }
  }
  // Evicted glyphs render again the same.
  HFONT font = MakeFont("Arial", -8, ANTIALIASED_QUALITY, FW_NORMAL, 0);
  EXPECT_EQ(Draw(font, RGB(0, 0, 0), true), Draw(font, RGB(0, 0, 0), false));
  DeleteObject(font);
}

}  // namespace
