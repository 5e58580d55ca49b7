// Text metrics, measuring, and drawing text with TextOutA and ExtTextOutA.
#include <cmath>
#include <cstring>
#include <numeric>

#include "gdi/FontUse.h"
#include "gdi/GlyphBlend.h"
#include "gdi/Raster.h"
#include "gdi/TextPainter.h"

#include FT_TRUETYPE_TABLES_H

using namespace platform;

namespace {

// Each character's advance: the caller's, or the font's.
std::vector<int> Advances(Font& font, const std::vector<uint32_t>& chars, const INT* dx) {
  // `dx` is indexed by decoded character, so it must hold an entry for each element of `chars`.
  std::vector<int> advances(chars.size());
  for (size_t i = 0; i < chars.size(); ++i) advances[i] = dx != nullptr ? dx[i] : font.Advance(chars[i]);
  return advances;
}

int TextWidth(Font& font, const std::vector<uint32_t>& chars, const INT* dx) {
  std::vector<int> advances = Advances(font, chars, dx);
  return std::accumulate(advances.begin(), advances.end(), 0);
}

// The glyph row painter of GlyphBlend.h, written without branches (the
// division by 255 is the exact multiply and shift for sums below 66299) so
// that it vectorises.
__attribute__((target_clones("avx2", "default"))) void BlendGlyphPixels(uint32_t* __restrict row,
                                                                        const uint8_t* __restrict coverage,
                                                                        int32_t count, uint32_t color) {
  for (int32_t k = 0; k < count; ++k) {
    const uint32_t c = coverage[k];
    const uint32_t d = row[k];
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      // Adding 127 makes the division round to nearest. Destination 200, colour 100 and coverage
      // 128 give 200 * 127 + 100 * 128 + 127 = 38327, which becomes 150. The largest sum is 255 *
      // 255 + 127 = 65152, inside the range of the multiply and shift, and the product still fits
      // 32 bits.
      const uint32_t sum = ((d >> shift) & 0xFF) * (255 - c) + ((color >> shift) & 0xFF) * c + 127;
      out |= ((sum * 32897u) >> 23) << shift;
    }
    // The top byte is not blended: full coverage takes it from the colour, no coverage keeps that
    // of the destination, and anything between writes 0.
    const uint32_t top = c == 255 ? (color & 0xFF000000u) : c == 0 ? (d & 0xFF000000u) : 0;
    row[k] = out | top;
  }
}

// Puts one rendered glyph bitmap onto the target, its top-left at (left,
// top) in surface coordinates, within the clip and the optional rectangle.
void PaintGlyph(DrawTarget& target, const FT_Bitmap& bitmap, int32_t left, int32_t top, uint32_t color,
                const RECT* limit) {
  for (uint32_t r = 0; r < bitmap.rows; ++r) {
    int32_t y = top + static_cast<int32_t>(r);
    if (limit != nullptr && (y < limit->top || y >= limit->bottom)) continue;
    const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
    int32_t x0 = left, x1 = left + static_cast<int32_t>(bitmap.width);
    if (limit != nullptr) {
      // Only the drawn range is narrowed; `left` stays the glyph's own edge, from which the source
      // offsets below are counted.
      x0 = std::max(x0, limit->left);
      x1 = std::min(x1, limit->right);
    }
    target.ForSpan(y, x0, x1, [&](uint32_t* row, int32_t a, int32_t b) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        for (int32_t x = a; x < b; ++x) {
          // The span may start right of the glyph's edge after clipping, so the bit is counted
          // from `left` and not from `a`. Monochrome rows hold eight pixels a byte, highest bit
          // first: pixel 10 is byte 1, mask 0x20.
          const int32_t i = x - left;
          if (src[i >> 3] & (0x80 >> (i & 7))) row[x] = color;
        }
        return;
      }
      // Other pixel modes are read as one coverage byte per pixel. Source and destination advance
      // by the same clipped amount.
      platform::BlendGlyphRow(row + a, src + (a - left), b - a, color);
    });
  }
}

void FillSurfaceRect(DrawTarget& target, RECT r, uint32_t pixel, const RECT* limit) {
  if (limit != nullptr) r = IntersectRects(r, *limit);
  for (int32_t y = r.top; y < r.bottom; ++y)
    target.ForSpan(y, r.left, r.right, [&](uint32_t* row, int32_t a, int32_t b) { FillPixels(row + a, b - a, pixel); });
}

}  // namespace

namespace platform {

void BlendGlyphRow(uint32_t* row, const uint8_t* coverage, int32_t count, uint32_t color) {
  BlendGlyphPixels(row, coverage, count, color);
}

// Paints from back to front: the opaque rectangle, the background of the text cell, the glyphs,
// then underline and strikeout. Positions are worked out in DC coordinates and moved by the
// target's origin to surface coordinates for painting.
BOOL PaintText(DeviceContext& dc, Font& font, int x, int y, UINT options, const RECT* rect, const char* text,
               size_t count, const INT* dx) {
  DrawTarget target(dc, true);
  if (!target.Ok()) return FALSE;
  DcState& state = dc.state;
  x = ClampCoordinate(x);
  y = ClampCoordinate(y);
  RECT clampedRect{};
  if (rect != nullptr) {
    // Clamps a local copy, as the caller's rectangle is const, and lets `rect` point to it from
    // here on.
    clampedRect = ClampRect(*rect);
    rect = &clampedRect;
  }
  POINT o = target.Origin();
  RECT limitRect{};
  const RECT* limit = nullptr;
  if (rect != nullptr) {
    limitRect = RECT{rect->left + o.x, rect->top + o.y, rect->right + o.x, rect->bottom + o.y};
    // This fill needs only ETO_OPAQUE, not the background mode, and comes before the test for
    // empty text, so a call without characters can still clear a rectangle.
    if (options & ETO_OPAQUE) FillSurfaceRect(target, limitRect, TargetPixel(target, state.backgroundColor), nullptr);
    if (options & ETO_CLIPPED) limit = &limitRect;
  }
  std::vector<uint32_t> chars = DecodeText(text, count);
  if (chars.empty()) return TRUE;
  const TEXTMETRICA& tm = font.Metrics();
  // With TA_UPDATECP the text starts at the DC's current position and the x and y passed in are
  // ignored.
  if (state.textAlign & TA_UPDATECP) {
    x = state.position.x;
    y = state.position.y;
  }
  // Measured before a rotation is set: the font's advances are horizontal.
  std::vector<int> advances = Advances(font, chars, dx);
  int width = std::accumulate(advances.begin(), advances.end(), 0);
  int startX = x;
  // TA_CENTER contains the bit of TA_RIGHT, so it serves as the mask for the whole horizontal
  // field, and the values must be compared for equality. TA_BASELINE does the same for the
  // vertical field.
  UINT horizontal = state.textAlign & TA_CENTER;
  if (horizontal == TA_RIGHT) startX = x - width;
  else if (horizontal == TA_CENTER) startX = x - width / 2;
  UINT vertical = state.textAlign & TA_BASELINE;
  // With y 100, ascent 12 and descent 3, the baseline is at 100 for TA_BASELINE, 97 for TA_BOTTOM
  // and 112 for top alignment.
  int baseline = vertical == TA_BASELINE ? y : vertical == TA_BOTTOM ? y - tm.tmDescent : y + tm.tmAscent;
  if (state.textAlign & TA_UPDATECP) state.position.x = horizontal == TA_RIGHT ? x - width : x + width;

  double angle = font.Angle();
  double cosA = std::cos(angle), sinA = std::sin(angle);
  // Escapement is in tenths of a degree, so a full turn of 3600 counts as upright.
  bool rotated = font.LogFont().lfEscapement % 3600 != 0;
  // The start of the baseline: alignment and cell offsets run along it.
  double baseX = x + o.x + ((startX - x) * cosA) + ((baseline - y) * sinA);
  // Surface y grows downward while the angle turns counterclockwise, hence the minus: at 90
  // degrees an offset of 10 along the baseline moves the start up by 10.
  double baseY = y + o.y - ((startX - x) * sinA) + ((baseline - y) * cosA);
  if (!rotated && state.backgroundMode == OPAQUE) {
    RECT cell{startX + o.x, baseline - tm.tmAscent + o.y, startX + width + o.x, baseline + tm.tmDescent + o.y};
    FillSurfaceRect(target, cell, TargetPixel(target, state.backgroundColor), limit);
  }
  uint32_t color = TargetPixel(target, state.textColor);
  FT_Face face = font.FtFace();
  // FreeType matrices are 16.16 fixed point, where 65536 stands for 1.
  FT_Matrix matrix{static_cast<FT_Fixed>(cosA * 65536), static_cast<FT_Fixed>(-sinA * 65536),
                   static_cast<FT_Fixed>(sinA * 65536), static_cast<FT_Fixed>(cosA * 65536)};
  // The transform stays on the face until it is reset after the glyph loop; left in place it would
  // also turn whatever is loaded from this face later.
  if (rotated) FT_Set_Transform(face, &matrix, nullptr);
  // Upright text draws from the glyph cache; the cache's faces carry no transform.
  GlyphCache& cache = FontLibrary::Instance().Glyphs();
  const bool cached = !rotated && cache.Enabled();
  double pen = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    int advance = advances[i];
    // `pen` sums the advances along the baseline and each glyph is rounded from that total, so
    // rounding errors do not add up over a long rotated line.
    auto penX = static_cast<int32_t>(std::lround(baseX + pen * cosA));
    auto penY = static_cast<int32_t>(std::lround(baseY - pen * sinA));
    const FT_BitmapGlyphRec* glyph = nullptr;
    if (cached) {
      // The glyph FT_Load_Char would pick.
      FT_UInt index = face->charmap != nullptr ? FT_Get_Char_Index(face, chars[i]) : chars[i];
      // A null result is no failure: the glyph is then rendered directly by the FT_Load_Char
      // branch below.
      glyph = cache.Rendered(font.Face(), font.Ppem(), font.LoadFlags(), index);
    }
    if (glyph != nullptr) {
      PaintGlyph(target, glyph->bitmap, penX + glyph->left, penY - glyph->top, color, limit);
    } else if (FT_Load_Char(face, chars[i], FT_LOAD_RENDER | font.LoadFlags()) == 0) {
      FT_GlyphSlot slot = face->glyph;
      // bitmap_top is the distance from the baseline up to the bitmap's first row, so it is
      // subtracted.
      PaintGlyph(target, slot->bitmap, penX + slot->bitmap_left, penY - slot->bitmap_top, color, limit);
    }
    // Advances even if the glyph could not be loaded, which keeps the following characters in
    // place.
    pen += advance;
  }
  if (rotated) FT_Set_Transform(face, nullptr, nullptr);
  if (!rotated && (font.LogFont().lfUnderline || font.LogFont().lfStrikeOut)) {
    // A font without this table yields null, and the fixed thickness and position below stand in,
    // scaled like the font's own values.
    auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    // Converts font design units to pixels: at 16 pixels per em and 2048 units, a thickness of 150
    // is 1.17, rounded to 1.
    double scale = static_cast<double>(font.Ppem()) / face->units_per_EM;
    int thickness = std::max(1, static_cast<int>(std::lround((post ? post->underlineThickness : 50) * scale)));
    int32_t left = startX + o.x, right = startX + width + o.x;
    if (font.LogFont().lfUnderline) {
      // The font gives the position as negative below the baseline, so it is negated for downward
      // y: -217 at 16 / 2048 becomes 2. The minimum of 1 keeps the line under the baseline.
      int offset = std::max(1, static_cast<int>(std::lround(-(post ? post->underlinePosition : -100) * scale)));
      int32_t top = baseline + o.y + offset;
      FillSurfaceRect(target, RECT{left, top, right, top + thickness}, color, limit);
    }
    if (font.LogFont().lfStrikeOut) {
      // The line's top lies a third of the ascent above the baseline, 4 rows for an ascent of 12.
      int32_t top = baseline + o.y - tm.tmAscent / 3;
      FillSurfaceRect(target, RECT{left, top, right, top + thickness}, color, limit);
    }
  }
  return TRUE;
}

}  // namespace platform

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  if (metrics == nullptr) return FALSE;
  return WithDcFont<BOOL>(dc, FALSE, [&](DeviceContext&, Font& font) {
    *metrics = font.Metrics();
    return TRUE;
  });
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size) {
  if (size == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE;
  return WithDcFont<BOOL>(dc, FALSE, [&](DeviceContext&, Font& font) {
    std::vector<uint32_t> chars = DecodeText(text, static_cast<size_t>(count));
    // Passing no `dx` measures with the font's own advances, the same ones TextOutA() draws with.
    size->cx = TextWidth(font, chars, nullptr);
    size->cy = font.Metrics().tmHeight;
    return TRUE;
  });
}

int GetTextFaceA(HDC dc, int count, LPSTR faceName) {
  return WithDcFont<int>(dc, 0, [&](DeviceContext&, Font& font) {
    const std::string& family = font.Face().family;
    // A null buffer asks for the size with the terminator, while a copy returns the length without
    // it. For "Arial" the query gives 6, and a buffer of 4 receives "Ari" and returns 3.
    if (faceName == nullptr) return static_cast<int>(family.size()) + 1;
    if (count <= 0) return 0;
    size_t n = std::min(family.size(), static_cast<size_t>(count - 1));
    std::memcpy(faceName, family.data(), n);
    faceName[n] = '\0';
    return static_cast<int>(n);
  });
}

BOOL GetCharWidthA(HDC dc, UINT first, UINT last, INT* widths) {
  // The upper bound also keeps the loop finite: if `last` were the largest UINT, `c <= last` would
  // hold forever.
  if (widths == nullptr || last < first || last > 0xFFFF) return FALSE;
  return WithDcFont<BOOL>(dc, FALSE, [&](DeviceContext&, Font& font) {
    // The range includes `last`, so `widths` needs last - first + 1 entries: 65 to 67 fills
    // widths[0] to widths[2].
    for (UINT c = first; c <= last; ++c) widths[c - first] = font.Advance(font.CharacterOfCode(c));
    return TRUE;
  });
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  // Null text is accepted with a count of zero. The sign is tested here because the count is
  // converted to size_t below.
  if (count < 0 || (text == nullptr && count > 0)) return FALSE;
  return WithDcFont<BOOL>(dc, FALSE, [&](DeviceContext& context, Font& font) {
    return PaintText(context, font, x, y, 0, nullptr, text, static_cast<size_t>(count), nullptr);
  });
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  if (text == nullptr && count > 0) return FALSE;
  return WithDcFont<BOOL>(dc, FALSE, [&](DeviceContext& context, Font& font) {
    return PaintText(context, font, x, y, options, rect, text, count, dx);
  });
}
