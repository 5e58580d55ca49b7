/*
 * Checks font choice, metrics, glyph outlines, text drawing, DrawText layout and font enumeration
 * against the DejaVu fonts, which the expected names and numbers depend on. Many tests build a
 * font with MakeFont and give it to a FontDc, which keeps it selected into a surface of its own.
 * Two scales are used. With an em of 2048 pixels, one pixel is one font unit, so widths and
 * outlines can be compared with exact numbers. At small sizes the tests look at the pixels through
 * At, Count and InkBox.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/tests/helpers/GdiTestSurface.h"
#include "platform/tests/helpers/TestFonts.h"
#include "platform/win32.h"

namespace {

// A negative height asks for the em size in pixels, a positive one for the height of the whole
// cell. The escapement is in tenths of a degree. The caller owns the font, and in these tests a
// FontDc takes it over.
HFONT MakeFont(const char* face, LONG height, BYTE pitchAndFamily = 0, BYTE quality = DEFAULT_QUALITY, LONG escapement = 0) {
  LOGFONTA lf = TestLogFont(face, height, quality);
  lf.lfEscapement = escapement;
  lf.lfPitchAndFamily = pitchAndFamily;
  return CreateFontIndirectA(&lf);
}

// A memory DC holding a font; the font is deleted with it.
class FontDc {
 public:
  // Takes over the font and keeps it selected for as long as the object lives.
  explicit FontDc(HFONT font, int width = 64, int height = 32) : surface_(width, height), font_(font) {
    SelectObject(surface_.Dc(), font_);
  }
  // A stock font replaces the font before it is deleted. The surface is a member and is destroyed
  // after this body, so its DC is still there for both calls.
  ~FontDc() {
    SelectObject(surface_.Dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font_);
  }
  HDC Dc() const { return surface_.Dc(); }
  GdiTestSurface& Surface() { return surface_; }
  // Gives the name of the installed face that was chosen, which may differ from the name asked
  // for.
  std::string Face() const {
    char name[LF_FACESIZE] = {};
    GetTextFaceA(surface_.Dc(), sizeof name, name);
    return name;
  }

 private:
  GdiTestSurface surface_;
  HFONT font_;
};

// Builds a pure scaling matrix in 16.16 fixed point. For 1/16 the value is 65536 / 16 = 4096,
// stored as a whole part of 0 and a fraction of 4096. The shift is done in 64 bits so that a
// larger numerator does not overflow.
MAT2 Matrix(int numerator, int denominator) {
  int32_t v = static_cast<int32_t>((static_cast<int64_t>(numerator) << 16) / denominator);
  MAT2 m{};
  m.eM11 = FIXED{static_cast<WORD>(v & 0xFFFF), static_cast<SHORT>(v >> 16)};
  m.eM22 = m.eM11;
  return m;
}

// The smallest rectangle holding every pixel of a colour (inclusive edges).
RECT InkBox(const GdiTestSurface& s, COLORREF ink) {
  // The box starts out inside out, so the first matching pixel sets all four edges. Without a
  // match it stays that way, with right at -1.
  RECT box{s.Width(), s.Height(), -1, -1};
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.At(x, y) == ink) {
        box.left = std::min<LONG>(box.left, x);
        box.right = std::max<LONG>(box.right, x);
        box.top = std::min<LONG>(box.top, y);
        box.bottom = std::max<LONG>(box.bottom, y);
      }
  return box;
}

// Puts the two halves back into one 16.16 number, so that coordinates can be compared as plain
// integers. One half comes out as 32768.
int32_t FixedValue(FIXED f) { return (static_cast<int32_t>(f.value) << 16) | f.fract; }

TEST(GdiFonts, WindowsFaceNamesMapToInstalledFacesOfTheSameKind) {
  struct Case {
    const char* face;
    BYTE pitchAndFamily;
    const char* installed;
  };
  // Known Windows names are mapped by name. An unknown name falls back on the pitch and family, so
  // FF_ROMAN leads to the serif face and FIXED_PITCH to the monospaced one. An installed name is
  // kept.
  const Case cases[] = {
      {"MS Sans Serif", 0, "DejaVu Sans"},         {"Small Fonts", VARIABLE_PITCH | FF_SWISS, "DejaVu Sans"},
      {"Arial", 0, "DejaVu Sans"},                 {"Times New Roman", 0, "DejaVu Serif"},
      {"Courier New", FIXED_PITCH | FF_MODERN, "DejaVu Sans Mono"}, {"No Such Face", FF_ROMAN, "DejaVu Serif"},
      {"No Such Face", FIXED_PITCH, "DejaVu Sans Mono"}, {"DejaVu Serif", 0, "DejaVu Serif"},
  };
  for (const Case& c : cases) {
    FontDc dc(MakeFont(c.face, -12, c.pitchAndFamily));
    EXPECT_EQ(dc.Face(), c.installed) << c.face;
  }
  FontDc mono(MakeFont("Courier New", -12));
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(mono.Dc(), &tm));
  // The "fixed pitch" bit is set for variable pitch fonts only.
  EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
  EXPECT_NE(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
}

TEST(GdiFonts, DefaultGuiFontIsAnEightPointSansFace) {
  GdiTestSurface s(4, 4);
  SelectObject(s.Dc(), GetStockObject(DEFAULT_GUI_FONT));
  char name[LF_FACESIZE] = {};
  GetTextFaceA(s.Dc(), sizeof name, name);
  EXPECT_STREQ(name, "DejaVu Sans");
  LOGFONTA lf{};
  ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
  // Eight points at 96 pixels per inch.
  EXPECT_EQ(lf.lfHeight, -(8 * 96 + 36) / 72);
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
}

TEST(GdiFonts, MetricsAndExtentsOfAKnownFontAtOneUnitPerPixel) {
  // DejaVu Sans has 2048 units per em: at an em of 2048 pixels every metric
  // is the font's own number.
  FontDc dc(MakeFont("DejaVu Sans", -2048));
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc.Dc(), &tm));
  EXPECT_EQ(tm.tmAscent, 1901);
  EXPECT_EQ(tm.tmDescent, 483);
  // The height is ascent plus descent, 1901 + 483. What exceeds the em of 2048 is the internal
  // leading, 336.
  EXPECT_EQ(tm.tmHeight, 2384);
  EXPECT_EQ(tm.tmInternalLeading, 2384 - 2048);
  INT widths[3];
  // The range includes both ends, so three widths are written.
  ASSERT_TRUE(GetCharWidthA(dc.Dc(), 'A', 'C', widths));
  EXPECT_EQ(widths[0], 1401);
  EXPECT_EQ(widths[1], 1405);
  EXPECT_EQ(widths[2], 1430);
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc.Dc(), "ABC", 3, &size));
  EXPECT_EQ(size.cx, 1401 + 1405 + 1430);
  EXPECT_EQ(size.cy, 2384);
  // An empty text is valid and has no width, while the negative length below is an error.
  ASSERT_TRUE(GetTextExtentPoint32A(dc.Dc(), "", 0, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_FALSE(GetTextExtentPoint32A(dc.Dc(), "A", -1, &size));
}

TEST(GdiFonts, TextExtentAtScreenSizeAddsTheCharacterWidths) {
  FontDc dc(MakeFont("Arial", -11));
  INT widths[5];
  const char* text = "Hello";
  int sum = 0;
  for (int i = 0; i < 5; ++i) {
    // The cast to BYTE keeps a char from being sign-extended into a wrong code.
    GetCharWidthA(dc.Dc(), static_cast<BYTE>(text[i]), static_cast<BYTE>(text[i]), &widths[i]);
    sum += widths[i];
  }
  SIZE size{};
  GetTextExtentPoint32A(dc.Dc(), text, 5, &size);
  // At this size widths are rounded to whole pixels. The extent must add up the rounded widths
  // rather than round the total, or text measured in pieces would not match.
  EXPECT_EQ(size.cx, sum);
  EXPECT_GT(size.cx, 20);
  EXPECT_LT(size.cx, 40);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc.Dc(), &tm);
  EXPECT_EQ(size.cy, tm.tmHeight);
}

TEST(GdiFonts, TextIsUtf8WhereValidAndOneCharacterPerByteElsewhere) {
  FontDc dc(MakeFont("DejaVu Sans", -2048));
  INT eAcute = 0, a = 0, tilde = 0;
  GetCharWidthA(dc.Dc(), 0xE9, 0xE9, &eAcute);
  GetCharWidthA(dc.Dc(), 'a', 'a', &a);
  GetCharWidthA(dc.Dc(), 0xC3, 0xC3, &tilde);
  SIZE size{};
  // C3 A9 is the UTF-8 form of U+00E9, so the two bytes must measure like the single character.
  GetTextExtentPoint32A(dc.Dc(), "\xC3\xA9", 2, &size);
  EXPECT_EQ(size.cx, eAcute);
  // A lead byte without its trail byte stands for itself.
  GetTextExtentPoint32A(dc.Dc(), "\xC3" "a", 2, &size);
  EXPECT_EQ(size.cx, tilde + a);
}

// The 8-bit calls take codes in the code page of the font's character set;
// a symbol font takes them as they are, so it gives each Unicode reference.
TEST(GdiFonts, CodesAreReadInTheCodePageOfTheFontsCharset) {
  struct Case {
    BYTE charset;
    UINT code;
    UINT unicode;
  };
  // Code 0x80 is the euro sign in code page 1252. The double-byte codes are the multiplication
  // sign U+00D7 in the respective East Asian code pages, so one reference glyph serves four
  // character sets.
  const Case kCases[] = {
      {ANSI_CHARSET, 0x80, 0x20AC},      {DEFAULT_CHARSET, 0x93, 0x201C}, {ANSI_CHARSET, 0xE9, 0xE9},
      {SHIFTJIS_CHARSET, 0x817E, 0xD7},  {GB2312_CHARSET, 0xA1C1, 0xD7},  {HANGUL_CHARSET, 0xA1BF, 0xD7},
      {CHINESEBIG5_CHARSET, 0xA1D1, 0xD7}, {SHIFTJIS_CHARSET, 'A', 'A'},
  };
  auto font = [](BYTE charset) {
    LOGFONTA lf = TestLogFont("DejaVu Sans", -2048, DEFAULT_QUALITY);
    lf.lfCharSet = charset;
    return CreateFontIndirectA(&lf);
  };
  FontDc symbol(font(SYMBOL_CHARSET));
  MAT2 unit = Matrix(1, 1);
  for (const Case& c : kCases) {
    FontDc dc(font(c.charset));
    // The two start values differ, so a reference call that wrote nothing could not pass as a
    // match.
    INT width = 0, expected = -1;
    ASSERT_TRUE(GetCharWidthA(dc.Dc(), c.code, c.code, &width));
    GetCharWidthA(symbol.Dc(), c.unicode, c.unicode, &expected);
    EXPECT_EQ(width, expected) << std::hex << c.code;
    GLYPHMETRICS gm{}, gmExpected{};
    // With a null buffer the call returns the size needed. The second round below fetches the data
    // into buffers of that size.
    DWORD n = GetGlyphOutlineA(dc.Dc(), c.code, GGO_NATIVE, &gm, 0, nullptr, &unit);
    ASSERT_EQ(n, GetGlyphOutlineA(symbol.Dc(), c.unicode, GGO_NATIVE, &gmExpected, 0, nullptr, &unit)) << std::hex << c.code;
    std::vector<BYTE> outline(n), reference(n);
    GetGlyphOutlineA(dc.Dc(), c.code, GGO_NATIVE, &gm, n, outline.data(), &unit);
    GetGlyphOutlineA(symbol.Dc(), c.unicode, GGO_NATIVE, &gmExpected, n, reference.data(), &unit);
    EXPECT_EQ(outline, reference) << std::hex << c.code;
    EXPECT_EQ(gm.gmCellIncX, gmExpected.gmCellIncX);
  }
  // Until then the 8-bit text calls stay UTF-8.
  FontDc ansi(font(ANSI_CHARSET));
  INT euro = 0;
  GetCharWidthA(ansi.Dc(), 0x80, 0x80, &euro);
  SIZE size{};
  // The same font reads 0x80 as a code page value when asked for a character width, but the text
  // call takes the three UTF-8 bytes. Both have to arrive at the euro sign.
  GetTextExtentPoint32A(ansi.Dc(), "\xE2\x82\xAC", 3, &size);
  EXPECT_EQ(size.cx, euro);
}

TEST(GdiFonts, CodesWithoutACharacterMeasureAsTheMissingGlyph) {
  LOGFONTA lf = TestLogFont("DejaVu Sans", -2048, DEFAULT_QUALITY);
  lf.lfCharSet = SHIFTJIS_CHARSET;
  FontDc dc(CreateFontIndirectA(&lf));
  // The results start at -1 and the reference at 0, so a call that fails to write its width cannot
  // pass by accident.
  INT missing = 0, loneLead = -1, badTrail = -1, noLead = -1, undefined = -1;
  GetCharWidthA(dc.Dc(), 0, 0, &missing);
  // In Shift-JIS 0x81 is a lead byte and means nothing by itself. 0x20 is not a valid trail byte,
  // and 0x41 is not a lead byte.
  GetCharWidthA(dc.Dc(), 0x81, 0x81, &loneLead);
  GetCharWidthA(dc.Dc(), 0x8120, 0x8120, &badTrail);
  GetCharWidthA(dc.Dc(), 0x4141, 0x4141, &noLead);
  lf.lfCharSet = ANSI_CHARSET;
  FontDc ansi(CreateFontIndirectA(&lf));
  // Code page 1252 has no character at 0x81.
  GetCharWidthA(ansi.Dc(), 0x81, 0x81, &undefined);
  EXPECT_EQ(loneLead, missing);
  EXPECT_EQ(badTrail, missing);
  EXPECT_EQ(noLead, missing);
  EXPECT_EQ(undefined, missing);
}

TEST(GdiGlyphs, NativeOutlineOfTheLetterI) {
  // DejaVu Sans "I" is one rectangle: x 201..403, y 0..1493 font units.
  FontDc dc(MakeFont("DejaVu Sans", -2048));
  MAT2 sixteenth = Matrix(1, 16);
  GLYPHMETRICS gm{};
  DWORD n = GetGlyphOutlineA(dc.Dc(), 'I', GGO_NATIVE, &gm, 0, nullptr, &sixteenth);
  // A 16-byte polygon header, 4 bytes for the curve's type and count, and four points of 8 bytes
  // each: 52 bytes.
  ASSERT_EQ(n, 16u + 4u + 4u * 8u);
  std::vector<BYTE> buffer(n);
  ASSERT_EQ(GetGlyphOutlineA(dc.Dc(), 'I', GGO_NATIVE, &gm, n, buffer.data(), &sixteenth), n);
  TTPOLYGONHEADER header;
  // The records are copied out with memcpy because a byte buffer promises no alignment for them.
  std::memcpy(&header, buffer.data(), sizeof header);
  EXPECT_EQ(header.cb, n);
  EXPECT_EQ(header.dwType, TT_POLYGON_TYPE);
  // Font unit 201 scaled by 1/16 is 12.5625 pixels, or 201 * 4096 in 16.16. The fraction must
  // survive, so the outline may not be rounded to whole pixels.
  EXPECT_EQ(FixedValue(header.pfxStart.x), 201 * 4096);
  EXPECT_EQ(FixedValue(header.pfxStart.y), 1493 * 4096);
  WORD type, count;
  std::memcpy(&type, buffer.data() + 16, 2);
  std::memcpy(&count, buffer.data() + 18, 2);
  EXPECT_EQ(type, TT_PRIM_LINE);
  ASSERT_EQ(count, 4);
  // Starting at the upper left, the points run right, down, left and back up. The last one repeats
  // the start, so the outline is closed explicitly.
  const int expected[4][2] = {{403, 1493}, {403, 0}, {201, 0}, {201, 1493}};
  for (int i = 0; i < 4; ++i) {
    POINTFX p;
    std::memcpy(&p, buffer.data() + 20 + 8 * i, sizeof p);
    EXPECT_EQ(FixedValue(p.x), expected[i][0] * 4096) << i;
    EXPECT_EQ(FixedValue(p.y), expected[i][1] * 4096) << i;
  }
  MAT2 unit = Matrix(1, 1);
  // For GGO_METRICS a result of 0 is the success answer; the numbers arrive in gm. The black box
  // is 403 - 201 = 202 wide, and the origin's y is the top of the letter.
  EXPECT_EQ(GetGlyphOutlineA(dc.Dc(), 'I', GGO_METRICS, &gm, 0, nullptr, &unit), 0u);
  EXPECT_EQ(gm.gmCellIncX, 604);
  EXPECT_EQ(gm.gmCellIncY, 0);
  EXPECT_EQ(gm.gmBlackBoxX, 202u);
  EXPECT_EQ(gm.gmptGlyphOrigin.y, 1493);
}

TEST(GdiGlyphs, CurvedOutlinesAreClosedLineAndSplineRecords) {
  FontDc dc(MakeFont("DejaVu Sans", -2048));
  MAT2 unit = Matrix(1, 1);
  GLYPHMETRICS gm{};
  DWORD n = GetGlyphOutlineA(dc.Dc(), 'o', GGO_NATIVE, &gm, 0, nullptr, &unit);
  ASSERT_GT(n, 0u);
  std::vector<BYTE> buffer(n);
  ASSERT_EQ(GetGlyphOutlineA(dc.Dc(), 'o', GGO_NATIVE, &gm, n, buffer.data(), &unit), n);
  int polygons = 0, splines = 0;
  size_t at = 0;
  // The buffer holds one polygon after another. Each header's cb counts its own 16 bytes plus the
  // curve records behind it, so adding cb leads to the next polygon.
  while (at < n) {
    TTPOLYGONHEADER header;
    std::memcpy(&header, buffer.data() + at, sizeof header);
    // A smaller cb, above all 0, would keep the outer loop from moving forward as it should.
    ASSERT_GE(header.cb, 16u);
    ASSERT_LE(at + header.cb, n);
    ++polygons;
    POINTFX last{};
    for (size_t c = at + 16; c < at + header.cb;) {
      WORD type, count;
      std::memcpy(&type, buffer.data() + c, 2);
      std::memcpy(&count, buffer.data() + c + 2, 2);
      EXPECT_TRUE(type == TT_PRIM_LINE || type == TT_PRIM_QSPLINE);
      splines += type == TT_PRIM_QSPLINE;
      std::memcpy(&last, buffer.data() + c + 4 + 8 * (count - 1), sizeof last);
      // A curve record is 4 bytes of type and count followed by 8 bytes per point.
      c += 4 + 8u * count;
    }
    // After the inner loop, last holds the end of the final curve, which must meet the polygon's
    // start.
    EXPECT_EQ(FixedValue(last.x), FixedValue(header.pfxStart.x));
    EXPECT_EQ(FixedValue(last.y), FixedValue(header.pfxStart.y));
    at += header.cb;
  }
  // The letter o has an outer and an inner contour.
  EXPECT_EQ(polygons, 2);
  EXPECT_GT(splines, 0);
}

TEST(GdiGlyphs, BitmapsMetricsAndErrors) {
  FontDc dc(MakeFont("DejaVu Sans", -24));
  MAT2 unit = Matrix(1, 1);
  GLYPHMETRICS gm{};
  DWORD mono = GetGlyphOutlineA(dc.Dc(), 'H', GGO_BITMAP, &gm, 0, nullptr, &unit);
  // Rows hold one bit per pixel and are padded to 4 bytes. A box 17 pixels wide needs 3 bytes,
  // which become 4.
  EXPECT_EQ(mono, ((((gm.gmBlackBoxX + 7) >> 3) + 3) & ~3u) * gm.gmBlackBoxY);
  std::vector<BYTE> bits(mono);
  ASSERT_EQ(GetGlyphOutlineA(dc.Dc(), 'H', GGO_BITMAP, &gm, mono, bits.data(), &unit), mono);
  // The top-left pixel of an "H" is ink.
  EXPECT_NE(bits[0] & 0x80, 0);

  DWORD gray = GetGlyphOutlineA(dc.Dc(), 'H', GGO_GRAY8_BITMAP, &gm, 0, nullptr, &unit);
  // One byte per pixel here, again padded to 4, so 17 pixels take 20 bytes.
  EXPECT_EQ(gray, ((gm.gmBlackBoxX + 3) & ~3u) * gm.gmBlackBoxY);
  std::vector<BYTE> levels(gray);
  ASSERT_EQ(GetGlyphOutlineA(dc.Dc(), 'H', GGO_GRAY8_BITMAP, &gm, gray, levels.data(), &unit), gray);
  // This format has 65 levels from 0 to 64, and 64 means a fully covered pixel.
  EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), 64);

  // A space has no outline and no bitmap, but an advance.
  EXPECT_EQ(GetGlyphOutlineA(dc.Dc(), ' ', GGO_NATIVE, &gm, 0, nullptr, &unit), 0u);
  EXPECT_EQ(GetGlyphOutlineA(dc.Dc(), ' ', GGO_BITMAP, &gm, 0, nullptr, &unit), 0u);
  // The metrics are filled in even though the result is 0, so 0 means no data and not a failure.
  // Failures return GDI_ERROR.
  EXPECT_GT(gm.gmCellIncX, 0);
  // Asked into a buffer, it writes nothing there.
  for (UINT format : {GGO_NATIVE, GGO_BITMAP, GGO_GRAY8_BITMAP}) {
    BYTE untouched[4] = {1, 2, 3, 4};
    EXPECT_EQ(GetGlyphOutlineA(dc.Dc(), ' ', format, &gm, sizeof untouched, untouched, &unit), 0u) << format;
    EXPECT_EQ(untouched[0], 1);
  }
  EXPECT_EQ(GetGlyphOutlineA(dc.Dc(), 'H', GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
  BYTE small[4];
  // A buffer that is too small is refused instead of being filled in part.
  EXPECT_EQ(GetGlyphOutlineA(dc.Dc(), 'H', GGO_NATIVE, &gm, sizeof small, small, &unit), GDI_ERROR);
}

TEST(GdiGlyphs, OutlineMetricsAndFontTablesComeFromTheFontFile) {
  FontDc dc(MakeFont("DejaVu Sans", -2048));
  OUTLINETEXTMETRICA otm{};
  // A buffer of exactly the structure's size has no room for the strings behind it, so the family
  // name offset stays 0.
  ASSERT_EQ(GetOutlineTextMetricsA(dc.Dc(), sizeof otm, &otm), sizeof otm);
  EXPECT_EQ(otm.otmEMSquare, 2048u);
  EXPECT_GT(otm.otmrcFontBox.top, otm.otmrcFontBox.bottom);
  EXPECT_EQ(otm.otmTextMetrics.tmAscent, 1901);
  EXPECT_EQ(otm.otmpFamilyName, 0u);
  // A null buffer asks for the full size, strings included.
  UINT needed = GetOutlineTextMetricsA(dc.Dc(), 0, nullptr);
  ASSERT_GT(needed, sizeof otm);
  std::vector<BYTE> full(needed);
  auto* record = reinterpret_cast<OUTLINETEXTMETRICA*>(full.data());
  ASSERT_EQ(GetOutlineTextMetricsA(dc.Dc(), needed, record), needed);
  // The name field is declared as a pointer but holds an offset from the start of the record.
  EXPECT_STREQ(reinterpret_cast<const char*>(full.data() + record->otmpFamilyName), "DejaVu Sans");

  // A table tag carries its first letter in the lowest byte.
  const DWORD head = 'h' | ('e' << 8) | ('a' << 16) | ('d' << 24);
  EXPECT_EQ(GetFontData(dc.Dc(), head, 0, nullptr, 0), 54u);
  BYTE version[4];
  EXPECT_EQ(GetFontData(dc.Dc(), head, 0, version, sizeof version), 4u);
  // Font files are big-endian and the bytes come back unchanged, so version 1.0 begins with 0 and
  // 1.
  EXPECT_EQ(version[0], 0);
  EXPECT_EQ(version[1], 1);
  EXPECT_EQ(GetFontData(dc.Dc(), head, 12, version, sizeof version), 4u);
  // The magic number of the head table.
  EXPECT_EQ(version[0], 0x5F);
  EXPECT_EQ(version[3], 0xF5);
  // Offset 100 lies past the end of the 54-byte table.
  EXPECT_EQ(GetFontData(dc.Dc(), head, 100, version, sizeof version), GDI_ERROR);
  const DWORD missing = 'z' | ('z' << 8) | ('z' << 16) | ('z' << 24);
  EXPECT_EQ(GetFontData(dc.Dc(), missing, 0, nullptr, 0), GDI_ERROR);
  // Tag 0 stands for the font file as a whole.
  EXPECT_GT(GetFontData(dc.Dc(), 0, 0, nullptr, 0), 100000u);
}

TEST(GdiText, TextOutDrawsInsideItsCellWithAlignmentAndBackground) {
  FontDc dc(MakeFont("Arial", -11), 60, 20);
  GdiTestSurface& s = dc.Surface();
  SIZE size{};
  GetTextExtentPoint32A(dc.Dc(), "HH", 2, &size);
  SetBkColor(dc.Dc(), kRed);
  ASSERT_TRUE(TextOutA(dc.Dc(), 5, 2, "HH", 2));
  // The opaque cell, and ink only inside it.
  EXPECT_EQ(s.At(5, 2), kRed);
  // Right and bottom of the cell are exclusive, so its last pixel is one before the measured size.
  EXPECT_EQ(s.At(5 + size.cx - 1, 2 + size.cy - 1), kRed);
  EXPECT_EQ(s.At(5 + size.cx, 2), kWhite);
  EXPECT_EQ(s.At(4, 2), kWhite);
  EXPECT_GT(s.Count(kBlack), 10);
  // Not antialiased: only the text and background colours appear.
  EXPECT_EQ(s.Count(kBlack) + s.Count(kRed) + s.Count(kWhite), 60 * 20);

  s.Fill(kWhite);
  SetBkMode(dc.Dc(), TRANSPARENT);
  // The point (40,15) is now the right end of the text on its baseline. An H has no part below the
  // baseline, so its ink ends at row 14 and column 39.
  SetTextAlign(dc.Dc(), TA_RIGHT | TA_BASELINE);
  TextOutA(dc.Dc(), 40, 15, "HH", 2);
  EXPECT_EQ(s.Count(kRed), 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 40; x < 60; ++x) EXPECT_EQ(s.At(x, y), kWhite) << x << "," << y;
  for (int y = 15; y < 20; ++y)
    for (int x = 0; x < 60; ++x) EXPECT_EQ(s.At(x, y), kWhite) << x << "," << y;
  EXPECT_EQ(s.At(40 - size.cx + 1, 14), kBlack);
}

TEST(GdiText, AntialiasedQualityBlendsTheEdges) {
  FontDc dc(MakeFont("Arial", -16, 0, ANTIALIASED_QUALITY), 40, 20);
  SetBkMode(dc.Dc(), TRANSPARENT);
  TextOutA(dc.Dc(), 2, 2, "OA", 2);
  GdiTestSurface& s = dc.Surface();
  // Pixels that are neither black nor white must be blended edges.
  EXPECT_GT(40 * 20 - s.Count(kBlack) - s.Count(kWhite), 0);
}

TEST(GdiText, ExtTextOutOpaqueAndClipped) {
  FontDc dc(MakeFont("Arial", -16), 40, 20);
  GdiTestSurface& s = dc.Surface();
  SetBkColor(dc.Dc(), kRed);
  SetBkMode(dc.Dc(), TRANSPARENT);
  RECT rect{2, 2, 12, 10};
  // No text: just the rectangle in the background colour.
  ASSERT_TRUE(ExtTextOutA(dc.Dc(), 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr));
  EXPECT_EQ(s.Count(kRed), 10 * 8);
  s.Fill(kWhite);
  // Without ETO_OPAQUE the rectangle does nothing but clip. Four W's are wider than its ten
  // columns, so the text really is cut.
  ExtTextOutA(dc.Dc(), 2, 2, ETO_CLIPPED, &rect, "WWWW", 4, nullptr);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      if (x < 2 || x >= 12 || y < 2 || y >= 10) {
        EXPECT_EQ(s.At(x, y), kWhite) << x << "," << y;
      }
  EXPECT_GT(s.Count(kBlack), 0);
}

TEST(GdiText, ExtTextOutTakesTheCallersAdvances) {
  FontDc dc(MakeFont("Arial", -12), 60, 20);
  SetBkMode(dc.Dc(), TRANSPARENT);
  // The first entry places the second letter 30 pixels after the first. Both are the same letter,
  // so their left edges are that far apart.
  const INT spread[2] = {30, 0};
  ExtTextOutA(dc.Dc(), 0, 0, 0, nullptr, "II", 2, spread);
  RECT ink = InkBox(dc.Surface(), kBlack);
  EXPECT_GE(ink.right - ink.left, 29);
}

TEST(GdiText, RotatedFontRunsUpwards) {
  // An escapement of 900 is 90 degrees anticlockwise. The baseline becomes the vertical line at x
  // 15, the text climbs from y 55, and the letters lie to its left.
  FontDc dc(MakeFont("Arial", -12, 0, DEFAULT_QUALITY, 900), 30, 60);
  SetBkMode(dc.Dc(), TRANSPARENT);
  SetTextAlign(dc.Dc(), TA_BASELINE);
  TextOutA(dc.Dc(), 15, 55, "HHHH", 4);
  RECT ink = InkBox(dc.Surface(), kBlack);
  EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
  EXPECT_LE(ink.bottom, 55);
  EXPECT_LE(ink.right, 15);
}

TEST(GdiDrawText, CalcRectSingleLineCentringWordBreakAndEllipsis) {
  FontDc dc(MakeFont("Arial", -11), 80, 40);
  GdiTestSurface& s = dc.Surface();
  TEXTMETRICA tm{};
  GetTextMetricsA(dc.Dc(), &tm);
  SIZE word{};
  GetTextExtentPoint32A(dc.Dc(), "Hello", 5, &word);

  RECT calc{0, 0, 1000, 0};
  // DT_CALCRECT measures without drawing. It writes the size into the rectangle, and the call
  // returns the height of the text.
  EXPECT_EQ(DrawTextA(dc.Dc(), "Hello", -1, &calc, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  EXPECT_EQ(calc.right, word.cx);
  EXPECT_EQ(calc.bottom, tm.tmHeight);

  // There is room for one word and 2 pixels more, so the second word has to wrap.
  RECT two{0, 0, word.cx + 2, 0};
  EXPECT_EQ(DrawTextA(dc.Dc(), "Hello Hello", -1, &two, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
  RECT lines{0, 0, 1000, 0};
  // A lone line feed and a carriage return with line feed each count as one break, which gives
  // three lines.
  EXPECT_EQ(DrawTextA(dc.Dc(), "a\nb\r\nc", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
  // A prefix mark takes no room.
  RECT prefixed{0, 0, 1000, 0};
  DrawTextA(dc.Dc(), "&Hello", -1, &prefixed, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(prefixed.right, word.cx);

  SetBkMode(dc.Dc(), TRANSPARENT);
  RECT box{0, 0, 80, 40};
  DrawTextA(dc.Dc(), "Hello", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  RECT ink = InkBox(s, kBlack);
  // The tolerance is needed because the cell is centred and not the ink. Side bearings and the
  // space above the letters shift the ink a little.
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 40, 3);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 20, 4);

  s.Fill(kWhite);
  RECT narrow{0, 0, word.cx, 20};
  DrawTextA(dc.Dc(), "Hello Hello Hello", -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
  for (int y = 0; y < 40; ++y)
    for (int x = word.cx; x < 80; ++x) EXPECT_EQ(s.At(x, y), kWhite) << x << "," << y;
  // Measured on a copy, because DT_CALCRECT overwrites the rectangle it is given.
  RECT measured = narrow;
  DrawTextA(dc.Dc(), "Hello Hello Hello", -1, &measured, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(measured.right, word.cx);

  s.Fill(kWhite);
  RECT right_aligned{0, 0, 80, 20};
  DrawTextA(dc.Dc(), "Hi", -1, &right_aligned, DT_SINGLELINE | DT_RIGHT);
  EXPECT_EQ(s.Count(kBlack) > 0, true);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) EXPECT_EQ(s.At(x, y), kWhite);
}

TEST(GdiFontEnumeration, TrueTypeFamiliesAndTheirStyles) {
  GdiTestSurface s(2, 2);
  struct Seen {
    bool sans = false;
    DWORD type = 0;
    BYTE pitchAndFamily = 0;
    int calls = 0;
  } seen;
  // The callback is a plain function pointer, so the lambda cannot capture anything. The address
  // of the result travels through the LPARAM instead.
  EnumFontFamiliesA(s.Dc(), nullptr, [](const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM p) {
    auto* out = reinterpret_cast<Seen*>(p);
    ++out->calls;
    if (std::strcmp(lf->lfFaceName, "DejaVu Sans") == 0) {
      out->sans = true;
      out->type = type;
      out->pitchAndFamily = tm->tmPitchAndFamily;
    }
    // A nonzero answer asks for the next font.
    return 1;
  }, reinterpret_cast<LPARAM>(&seen));
  EXPECT_TRUE(seen.sans);
  EXPECT_EQ(seen.type, TRUETYPE_FONTTYPE);
  EXPECT_NE(seen.pitchAndFamily & TMPF_TRUETYPE, 0);

  int styles = 0;
  // With a family name given, the callback runs once per style of that family rather than once per
  // family.
  EnumFontFamiliesA(s.Dc(), "DejaVu Sans", [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM p) {
    ++*reinterpret_cast<int*>(p);
    return 1;
  }, reinterpret_cast<LPARAM>(&styles));
  EXPECT_GE(styles, 2);

  int stopped = 0;
  // Returning 0 ends the enumeration after the first font, and that 0 is also what the whole call
  // returns.
  EXPECT_EQ(EnumFontFamiliesA(s.Dc(), nullptr, [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM p) {
    ++*reinterpret_cast<int*>(p);
    return 0;
  }, reinterpret_cast<LPARAM>(&stopped)), 0);
  EXPECT_EQ(stopped, 1);

  LOGFONTA wanted{};
  std::strcpy(wanted.lfFaceName, "DejaVu Serif");
  wanted.lfCharSet = DEFAULT_CHARSET;
  int serif = 0;
  // This variant takes the face name and the character set from a LOGFONTA, so both are filled in
  // beforehand.
  EnumFontFamiliesExA(s.Dc(), &wanted, [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM p) {
    EXPECT_STREQ(lf->lfFaceName, "DejaVu Serif");
    ++*reinterpret_cast<int*>(p);
    return 1;
  }, reinterpret_cast<LPARAM>(&serif), 0);
  EXPECT_GE(serif, 1);
}

TEST(GdiFontEnumeration, CharsetTable) {
  struct Case {
    DWORD source;
    DWORD flags;
    UINT charset;
    UINT codePage;
  };
  const Case cases[] = {
      {ANSI_CHARSET, TCI_SRCCHARSET, ANSI_CHARSET, 1252},
      {SHIFTJIS_CHARSET, TCI_SRCCHARSET, SHIFTJIS_CHARSET, 932},
      {RUSSIAN_CHARSET, TCI_SRCCHARSET, RUSSIAN_CHARSET, 1251},
      {1250, TCI_SRCCODEPAGE, EASTEUROPE_CHARSET, 1250},
      {950, TCI_SRCCODEPAGE, CHINESEBIG5_CHARSET, 950},
  };
  for (const Case& c : cases) {
    CHARSETINFO info{};
    // For a character set or a code page the number itself is passed in place of the pointer. Only
    // TCI_SRCFONTSIG reads through it.
    ASSERT_TRUE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(c.source)), &info, c.flags));
    EXPECT_EQ(info.ciCharset, c.charset);
    EXPECT_EQ(info.ciACP, c.codePage);
  }
  // Bit 17 of the code page bits in a font signature stands for Japanese, code page 932.
  DWORD signature[2] = {1u << 17, 0};
  CHARSETINFO info{};
  ASSERT_TRUE(TranslateCharsetInfo(signature, &info, TCI_SRCFONTSIG));
  EXPECT_EQ(info.ciACP, 932u);
  // A character set without an entry is refused, and so is an unknown flag value.
  EXPECT_FALSE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(uintptr_t{77}), &info, TCI_SRCCHARSET));
  EXPECT_FALSE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(uintptr_t{0}), &info, 9));
}

}  // namespace
